#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

// The user's settings, looked up in three domains in turn: the argument domain (`-Key value` on
// the command line, for this run only), the user's persistent values (one property-list file,
// rewritten atomically on every change) and the registered defaults.
// Main thread only.
class VLUserDefaults
{
public:
    // Settings kept in `path`; a missing file is an empty store. A file that cannot be read is
    // kept aside as "<path>.corrupt" and the store starts empty, so nothing of it is overwritten.
    explicit VLUserDefaults(QString path);

    // $XDG_CONFIG_HOME/Vellicor/Vellicor.plist
    static QString standardPath();
    // `-Key value` pairs of a command line (argument 0 is the program); other arguments are left.
    static QVariantMap argumentDomainFromArguments(const QStringList& arguments);

    // Registers values that apply while the user has stored none, in the order given.
    void registerDefaults(const std::vector<std::pair<QString, QVariant>>& defaults);
    QStringList registeredKeys() const { return mRegisteredOrder; }

    QVariantMap argumentDomain() const { return mArguments; }
    void setArgumentDomain(const QVariantMap& domain) { mArguments = domain; }

    // The value under `key` from the first domain that has one; invalid when none has.
    QVariant objectForKey(const QString& key) const;
    // "YES"/"NO" (and "true", "1", ...) read as booleans; absent is false.
    bool boolForKey(const QString& key) const;
    // Numbers are truncated (10.0 reads 10); texts read their leading integer; absent is 0.
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // Texts, and numbers in their text form; absent is an empty (null) string.
    QString stringForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;

    // Stores a value of the user's and writes the file. Throws std::system_error when the file
    // cannot be written; the value is kept in memory all the same.
    void setObject(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setObject(key, value); }
    void removeObject(const QString& key);
    bool hasPersistentValue(const QString& key) const { return mPersistent.contains(key); }

    // Window frames by frame name, kept as "x y w h" under "NSWindow Frame <name>".
    void saveFrame(const QString& frameName, const QRect& frame);
    std::optional<QRect> frameForName(const QString& frameName) const;

    QString path() const { return mPath; }

private:
    void load();
    void save();

    QString mPath;
    QVariantMap mArguments;
    QVariantMap mPersistent;
    QVariantMap mRegistered;
    QStringList mRegisteredOrder;
};
