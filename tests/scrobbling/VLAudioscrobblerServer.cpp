/*
 * Plays the service's side of the protocol by answering HTTP requests from in-memory state. The
 * HTTP server's thread enters through answer(), which turns requests away in a fixed order: down,
 * handshake, wrong method, stale session, then the path. A good handshake replaces the session
 * that later posts must name. The test's thread changes and reads the same state through the other
 * methods, so each of them takes the mutex and the getters return copies.
 */
#include "VLAudioscrobblerServer.h"

#include <QCryptographicHash>

namespace
{

QByteArray md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QUrlQuery formOf(const std::string& text)
{
    // Form bodies encode spaces as "+": QUrlQuery decodes only "%20".
    QString form = QString::fromStdString(text);
    // Must come before parsing. A real plus sign arrives as "%2B" and is untouched: "a+b%2Bc"
    // becomes "a%20b%2Bc", which reads as "a b+c".
    form.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrlQuery(form);
}

} // namespace

VLAudioscrobblerServer::VLAudioscrobblerServer(QString user, QString password)
    : mUser(std::move(user)), mPassword(std::move(password))
{
    mHttp.setHandler([this](const TestHttpServer::Request& request) { return answer(request); });
}

void VLAudioscrobblerServer::ban()
{
    std::lock_guard lock(mMutex);
    mBanned = true;
}

void VLAudioscrobblerServer::setDown(bool down)
{
    std::lock_guard lock(mMutex);
    mDown = down;
}

std::vector<VLAudioscrobblerServer::Submission> VLAudioscrobblerServer::submissions() const
{
    std::lock_guard lock(mMutex);
    return mSubmissions;
}

std::vector<QUrlQuery> VLAudioscrobblerServer::nowPlaying() const
{
    std::lock_guard lock(mMutex);
    return mNowPlaying;
}

QString VLAudioscrobblerServer::currentSession() const
{
    std::lock_guard lock(mMutex);
    return mSession;
}

int VLAudioscrobblerServer::handshakes() const
{
    std::lock_guard lock(mMutex);
    return mHandshakes;
}

TestHttpServer::Reply VLAudioscrobblerServer::answer(const TestHttpServer::Request& request)
{
    // Held through handshake() too, which therefore must not lock: the mutex is not recursive.
    std::lock_guard lock(mMutex);
    if (mDown)
        return {503, "FAILED Down for maintenance\n"};
    if (request.path == "/" && request.method == "GET")
        return handshake(QUrlQuery(QString::fromStdString(request.query)));
    if (request.method != "POST")
        return {405, "FAILED Method not allowed\n"};
    const QUrlQuery form = formOf(request.body);
    // The empty test matters before the first login, when a form without "s" would otherwise equal
    // the empty session.
    if (mSession.isEmpty() || form.queryItemValue(QStringLiteral("s")) != mSession)
        return {200, "BADSESSION\n"};
    if (request.path == "/np") {
        if (form.queryItemValue(QStringLiteral("t")).isEmpty())
            return {200, "FAILED Missing title\n"};
        mNowPlaying.push_back(form);
        return {200, "OK\n"};
    }
    if (request.path == "/sub") {
        if (form.queryItemValue(QStringLiteral("t[0]")).isEmpty() ||
            form.queryItemValue(QStringLiteral("i[0]")).isEmpty())
            return {200, "FAILED Missing title or time\n"};
        mSubmissions.push_back({mSession, form});
        return {200, "OK\n"};
    }
    return {404, "Not Found\n"};
}

TestHttpServer::Reply VLAudioscrobblerServer::handshake(const QUrlQuery& query)
{
    // Counted before the checks, so refused and banned handshakes count as well.
    ++mHandshakes;
    const auto value = [&](const char* key) { return query.queryItemValue(QLatin1String(key)); };
    if (value("hs") != QLatin1String("true") || value("p") != QLatin1String("1.2") ||
        value("c").isEmpty() || value("v").isEmpty())
        return {200, "FAILED Bad handshake\n"};
    if (mBanned)
        return {200, "BANNED\n"};
    // The inner digest goes in as 32 hex characters, not as 16 raw bytes.
    const QByteArray token = md5Hex(md5Hex(mPassword.toUtf8()) + value("t").toUtf8());
    if (value("u") != mUser || value("a").toUtf8() != token)
        return {200, "BADAUTH\n"};
    // The count keeps sessions apart even when two logins carry the same timestamp and so the same
    // token.
    mSession = QString::fromLatin1(md5Hex(QByteArray::number(mHandshakes) + token));
    const std::string base = mHttp.baseURL();
    return {200, "OK\n" + mSession.toStdString() + "\n" + base + "/np\n" + base + "/sub\n"};
}
