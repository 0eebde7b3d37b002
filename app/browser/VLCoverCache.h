#pragma once

#include <QImage>
#include <QString>
#include <list>
#include <unordered_map>

// The album covers of the cover-flow row, prepared once per album and size (scaled square with
// the reflection appended) and kept in a bounded cache keyed by the album's stable identifier.
// A cover is the picture beside the album's media file ("cover.jpg", "folder.png", ...) or,
// when there is none, the placeholder "album.png". Main thread only.
class VLCoverCache
{
public:
    explicit VLCoverCache(std::size_t capacity = 96) : mCapacity(capacity) {}

    // The reflected cover of side `side` pixels for the album whose media file is `location`
    // (a path or a file URL), identified by `uid`.
    const QImage& reflectedCover(const QString& uid, const QString& location, int side);
    // The reflected cover's shape in black (alpha as the cover's), made with it.
    const QImage& silhouette(const QString& uid, const QString& location, int side);
    // Whether the album has a picture of its own (false: the placeholder is drawn).
    bool hasOwnCover(const QString& uid, const QString& location);
    void clear();

    // The picture of the album whose media file is `location`, or a null image. Any thread.
    static QImage loadCover(const QString& location);

    static constexpr double kReflectionFraction = 0.38;

private:
    struct Entry {
        QImage source;
        bool own = false;
        QImage prepared;
        QImage silhouette;
        int side = 0;
        std::list<QString>::iterator use;
    };
    Entry& entry(const QString& uid, const QString& location);
    Entry& prepared(const QString& uid, const QString& location, int side);

    std::size_t mCapacity;
    std::unordered_map<QString, Entry> mEntries;
    std::list<QString> mUse; // most recent first
};
