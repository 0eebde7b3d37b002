#pragma once

#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <list>
#include <utility>

class QNetworkReply;

// The pictures of mpris:artUrl addresses on http(s): each address is fetched once, within a size
// and a time limit, and kept in a small cache of the latest pictures (a failed fetch is kept as
// a null picture, so it is not tried again). Any other scheme is ignored. Main thread.
class VLMprisArtworkCache : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultMaxBytes = 4 * 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 5000;
    static constexpr size_t kCapacity = 16;

    explicit VLMprisArtworkCache(qint64 maxBytes = kDefaultMaxBytes,
                                 int timeoutMs = kDefaultTimeoutMs);
    ~VLMprisArtworkCache() override;

    // The picture when it has been fetched; otherwise a null image, and the fetch starts (once).
    QImage image(const QUrl& url);
    // Told (on the main thread) the address whose fetch ended, with or without a picture.
    void setFetchedHandler(std::function<void(const QUrl&)> handler);

private:
    void finished(QNetworkReply* reply);
    void store(const QUrl& url, const QImage& image);

    qint64 mMaxBytes;
    int mTimeoutMs;
    QNetworkAccessManager mNetwork;
    std::list<std::pair<QUrl, QImage>> mCache; // latest first
    std::list<QUrl> mFetching;
    std::function<void(const QUrl&)> mFetched;
};
