#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the scrobble tests.
///
/// It answers each request with the next reply scripted for its path (or the path's default
/// reply, or 404), closes the connection, and records the request. A reply marked `hang` is
/// never answered: the connection stays open until the server stops. Thread-safe.
class TestHttpServer
{
public:
    struct Reply {
        Reply() = default;
        Reply(int status, std::string body, std::vector<std::string> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers))
        {
        }
        /// A reply that never comes.
        static Reply hanging()
        {
            Reply reply;
            reply.hang = true;
            return reply;
        }

        int status = 200;
        std::string body;
        /// Extra header lines, e.g. "Location: /final".
        std::vector<std::string> headers;
        bool hang = false;
    };

    struct Request {
        std::string method;
        std::string path;                           // without the query
        std::string query;                          // after "?", undecoded
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };

    TestHttpServer();
    ~TestHttpServer();

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string baseURL() const;
    std::string url(const std::string& path) const { return baseURL() + path; }

    /// Queues a reply for the next request to `path`.
    void enqueue(const std::string& path, Reply reply);
    void enqueue(const std::string& path, const std::string& body)
    {
        enqueue(path, Reply{200, body});
    }
    /// The reply for `path` once its queue is empty.
    void setDefault(const std::string& path, Reply reply);
    /// Answers every request that has no scripted reply (before the defaults). Runs on the
    /// server's thread.
    using Handler = std::function<Reply(const Request& request)>;
    void setHandler(Handler handler);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& path) const;
    /// Waits, at most `limit`, until `count` requests in all have arrived.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    void run();
    void serve(int client);

    int listener = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int port = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::map<std::string, std::deque<Reply>> scripted;
    std::map<std::string, Reply> defaults;
    Handler handler;
    std::vector<Request> received;
    std::vector<int> hanging;
    std::thread thread;
};

/// A port on 127.0.0.1 where nothing listens (connections are refused).
int refusingPort();
