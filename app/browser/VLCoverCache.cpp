/*
 * Finds an album's picture, scales it and keeps the results by album, dropping the least recently
 * used at capacity. Lookups go through entry, which loads the source once or takes the
 * placeholder; prepared then builds the reflected cover and its silhouette for one side length.
 * mEntries and mUse hold the same uids, and each entry keeps its own place in the list. loadCover
 * touches neither.
 */
#include "VLCoverCache.h"

#include "images/VLImageEffects.h"
#include "images/VLImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

namespace
{

constexpr int kSourceSide = 512;

QString localPath(const QString& location)
{
    if (location.startsWith(QLatin1String("file:"))) {
        const QUrl url(location);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    return location;
}

QImage readScaled(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scales while decoding: a 2000 x 1000 picture arrives as 512 x 256. Smaller ones, and those
    // whose size the reader can't tell beforehand, are read as they are.
    if (size.isValid() && (size.width() > kSourceSide || size.height() > kSourceSide))
        reader.setScaledSize(size.scaled(kSourceSide, kSourceSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QImage VLCoverCache::loadCover(const QString& location)
{
    const QString path = localPath(location);
    if (path.isEmpty())
        return {};
    const QDir folder = QFileInfo(path).dir();
    if (!folder.exists())
        return {};
    static const QStringList preferred = {QStringLiteral("cover"), QStringLiteral("folder"),
                                          QStringLiteral("front"), QStringLiteral("album"),
                                          QStringLiteral("artwork")};
    const QStringList pictures = folder.entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
        QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // The order of the stems outranks that of the names: with Folder.png and cover.jpg present,
    // cover.jpg wins. cover.old.jpg has the stem cover.old and doesn't match.
    for (const QString& stem : preferred)
        for (const QString& name : pictures)
            if (QFileInfo(name).completeBaseName().compare(stem, Qt::CaseInsensitive) == 0)
                return readScaled(folder.filePath(name));
    return pictures.isEmpty() ? QImage() : readScaled(folder.filePath(pictures.first()));
}

VLCoverCache::Entry& VLCoverCache::entry(const QString& uid, const QString& location)
{
    auto found = mEntries.find(uid);
    if (found != mEntries.end()) {
        // splice moves the node without invalidating the iterator the entry holds.
        mUse.splice(mUse.begin(), mUse, found->second.use);
        return found->second;
    }
    while (mEntries.size() >= mCapacity && !mUse.empty()) {
        // The key is a reference into the list, so the map entry goes before its node.
        mEntries.erase(mUse.back());
        mUse.pop_back();
    }
    Entry fresh;
    fresh.source = loadCover(location);
    fresh.own = !fresh.source.isNull();
    if (!fresh.own)
        fresh.source = VLImages::imageNamed(QStringLiteral("album.png"));
    mUse.push_front(uid);
    fresh.use = mUse.begin();
    return mEntries.emplace(uid, std::move(fresh)).first->second;
}

VLCoverCache::Entry& VLCoverCache::prepared(const QString& uid, const QString& location, int side)
{
    Entry& e = entry(uid, location);
    // One side is kept per album: asking for two in turn rebuilds both images each time.
    if (e.side != side || e.prepared.isNull()) {
        e.prepared = appendReflectionToImage(thumbnailWithSize(e.source, QSize(side, side)),
                                             kReflectionFraction);
        e.silhouette = QImage(e.prepared.size(), QImage::Format_ARGB32_Premultiplied);
        e.silhouette.fill(Qt::transparent);
        QPainter painter(&e.silhouette);
        painter.drawImage(0, 0, e.prepared);
        // SourceIn keeps the alpha already drawn and turns the colour black.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(e.silhouette.rect(), Qt::black);
        e.side = side;
    }
    return e;
}

// The reference holds until the entry is evicted, cleared or prepared for another side.
const QImage& VLCoverCache::reflectedCover(const QString& uid, const QString& location, int side)
{
    return prepared(uid, location, side).prepared;
}

const QImage& VLCoverCache::silhouette(const QString& uid, const QString& location, int side)
{
    return prepared(uid, location, side).silhouette;
}

bool VLCoverCache::hasOwnCover(const QString& uid, const QString& location)
{
    return entry(uid, location).own;
}

void VLCoverCache::clear()
{
    mEntries.clear();
    mUse.clear();
}
