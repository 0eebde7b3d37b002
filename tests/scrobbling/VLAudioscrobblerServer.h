#pragma once

#include "TestHttpServer.h"

#include <QString>
#include <QUrlQuery>
#include <mutex>
#include <vector>

// A strict Audioscrobbler 1.2 server on 127.0.0.1 for one account: the handshake ("/") checks
// the token md5(md5(password) + timestamp) and starts a new session, which makes every older
// one stale; now-playing notices ("/np") and submissions ("/sub") with a stale or unknown
// session get BADSESSION. Thread-safe.
class VLAudioscrobblerServer
{
public:
    VLAudioscrobblerServer(QString user, QString password);

    QString handshakeURL() const { return QString::fromStdString(mHttp.baseURL()); }
    // Makes every handshake answer BANNED.
    void ban();
    // While down (for maintenance), every request is answered 503 "FAILED" and counts nowhere.
    void setDown(bool down);

    struct Submission {
        QString session;
        QUrlQuery fields;
    };
    std::vector<Submission> submissions() const;
    std::vector<QUrlQuery> nowPlaying() const;
    QString currentSession() const;
    int handshakes() const;

private:
    TestHttpServer::Reply answer(const TestHttpServer::Request& request);
    TestHttpServer::Reply handshake(const QUrlQuery& query);

    QString mUser;
    QString mPassword;
    mutable std::mutex mMutex;
    bool mBanned = false;
    bool mDown = false;
    int mHandshakes = 0;
    QString mSession;
    std::vector<Submission> mSubmissions;
    std::vector<QUrlQuery> mNowPlaying;
    TestHttpServer mHttp; // last: stops before the state above goes
};
