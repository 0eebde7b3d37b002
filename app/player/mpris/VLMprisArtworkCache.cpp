/*
 * Fetches pictures without blocking: image() answers from the cache or starts a request, and
 * finished() later decodes the data, stores the outcome and tells the handler. mFetching holds the
 * addresses under way, so asking again meanwhile starts no second request. Past kCapacity entries,
 * the last one in the list is dropped.
 */
#include "VLMprisArtworkCache.h"

#include "log/VLLog.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

VLMprisArtworkCache::VLMprisArtworkCache(qint64 maxBytes, int timeoutMs)
    : mMaxBytes(maxBytes), mTimeoutMs(timeoutMs)
{
}

VLMprisArtworkCache::~VLMprisArtworkCache() = default;

void VLMprisArtworkCache::setFetchedHandler(std::function<void(const QUrl&)> handler)
{
    mFetched = std::move(handler);
}

QImage VLMprisArtworkCache::image(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    const auto cached = std::find_if(mCache.begin(), mCache.end(),
                                     [&url](const auto& entry) { return entry.first == url; });
    if (cached != mCache.end()) {
        // Moves the hit to the front, away from the end where entries are dropped; splice() keeps
        // the iterator valid for the next line.
        mCache.splice(mCache.begin(), mCache, cached);
        return cached->second;
    }
    if (std::find(mFetching.begin(), mFetching.end(), url) != mFetching.end())
        return {};
    mFetching.push_back(url);
    QNetworkRequest request(url);
    request.setTransferTimeout(mTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = mNetwork.get(request);
    // Stop as soon as the picture is known to be too large.
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [this, reply](qint64 received, qint64 total) {
                // The total is -1 while the size is unknown, so the received count is checked too.
                // abort() still leads to finished(), which stores a null picture.
                if (received > mMaxBytes || total > mMaxBytes)
                    reply->abort();
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return {};
}

void VLMprisArtworkCache::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    // The request keeps the address first asked for, even after a redirect, so it matches
    // mFetching and the cache key.
    const QUrl url = reply->request().url();
    mFetching.remove(url);
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray data = reply->read(mMaxBytes + 1);
        if (data.size() <= mMaxBytes)
            image.loadFromData(data);
    }
    if (image.isNull())
        VLLogf(1, QStringLiteral("MPRIS: no artwork from %@ (%@)"), url.toString(),
               reply->error() == QNetworkReply::NoError ? QStringLiteral("not a picture")
                                                        : reply->errorString());
    // Stored before the handler runs, so that a call of image() from it finds the entry.
    store(url, image);
    if (mFetched)
        mFetched(url);
}

void VLMprisArtworkCache::store(const QUrl& url, const QImage& image)
{
    mCache.emplace_front(url, image);
    if (mCache.size() > kCapacity)
        mCache.pop_back();
}
