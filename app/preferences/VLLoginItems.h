#pragma once

#include <QString>
#include <vector>

// The user's login items: the XDG autostart entries in `$XDG_CONFIG_HOME/autostart/`. Each entry
// names the program it starts; an item's path is that program's absolute path. Entries the
// desktop is told to skip (Hidden=true) are not login items. Main thread only.
class VLLoginItems
{
public:
    struct Item {
        QString entryFile; // the .desktop file
        QString path;      // the program it starts
    };

    // `folder`: the autostart folder; by default the user's.
    explicit VLLoginItems(QString folder = defaultFolder());
    static QString defaultFolder();

    // The items in file-name order; none when the folder cannot be read.
    std::vector<Item> items() const;
    // Writes an entry that starts `path` at log-in under `name` (the entry's file is named after
    // the program). Throws std::runtime_error when it cannot be written.
    void add(const QString& path, const QString& name, const QString& comment) const;
    // Removes the item at `index` of `items()`; false when there is none or it cannot be removed.
    bool remove(int index) const;

    QString folder() const { return mFolder; }

private:
    QString mFolder;
};
