/*
 * Runs a small HTTP server on a loopback port, with one thread of its own that takes connections
 * one after another. For each it reads a full request, picks a reply, records the request, then
 * answers and closes, or leaves the connection open when the reply is set to hang. A scripted
 * reply for the path comes first, then the handler, then the path's default, then 404. The test
 * thread shares these and the record of requests with it under one mutex. Destruction wakes the
 * thread through a pipe and joins it.
 */
#include "TestHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int boundSocket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

std::string reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Reads until headers and body are complete; false means the client closed, failed or timed out
// before that.
bool readRequest(int client, TestHttpServer::Request& request)
{
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::size_t lineEnd = data.find("\r\n");
                const std::string requestLine = data.substr(0, lineEnd);
                const auto space1 = requestLine.find(' ');
                const auto space2 = requestLine.find(' ', space1 + 1);
                request.method = requestLine.substr(0, space1);
                // For "GET /np?x=1 HTTP/1.1" the spaces are at 3 and 11, so this takes 11 - 3 - 1
                // = 7 characters, "/np?x=1".
                const std::string target = requestLine.substr(space1 + 1, space2 - space1 - 1);
                const auto question = target.find('?');
                request.path = target.substr(0, question);
                request.query = question == std::string::npos ? "" : target.substr(question + 1);
                // The last header line ends exactly at headerEnd, which stops the loop.
                while (lineEnd < headerEnd) {
                    const std::size_t start = lineEnd + 2;
                    lineEnd = data.find("\r\n", start);
                    const std::string line = data.substr(start, lineEnd - start);
                    const auto colon = line.find(':');
                    if (colon == std::string::npos)
                        continue;
                    std::string name = line.substr(0, colon);
                    // Lower-case names let tests look up "content-type" however the client wrote
                    // it.
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    request.headers[name] = value;
                }
                if (request.headers.count("content-length"))
                    contentLength = std::stoul(request.headers["content-length"]);
            }
        }
        // The 4 covers the blank-line sequence: with headerEnd at 100 and a length of 20, 124
        // bytes are needed. Without a Content-Length the body is empty.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
            request.body = data.substr(headerEnd + 4, contentLength);
            return true;
        }
        const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(count));
    }
}

void sendAll(int client, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes. MSG_NOSIGNAL turns a client that has gone into
        // an error here, instead of a SIGPIPE that could end the test process.
        const ssize_t count =
            ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

} // namespace

TestHttpServer::TestHttpServer()
{
    listener = boundSocket(port);
    if (::listen(listener, 64) != 0)
        throw std::runtime_error("listen");
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    // Started last, because run uses the listener and the pipe at once.
    thread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer()
{
    const char stop = 'x';
    [[maybe_unused]] const auto written = ::write(wakeWrite, &stop, 1);
    // The descriptors may be closed, and hanging read without the lock, only once the thread has
    // ended.
    thread.join();
    for (int fd : hanging)
        ::close(fd);
    ::close(listener);
    ::close(wakeRead);
    ::close(wakeWrite);
}

std::string TestHttpServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port);
}

void TestHttpServer::enqueue(const std::string& path, Reply reply)
{
    std::lock_guard lock(mutex);
    scripted[path].push_back(std::move(reply));
}

void TestHttpServer::setDefault(const std::string& path, Reply reply)
{
    std::lock_guard lock(mutex);
    defaults[path] = std::move(reply);
}

void TestHttpServer::setHandler(Handler newHandler)
{
    std::lock_guard lock(mutex);
    handler = std::move(newHandler);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const
{
    std::lock_guard lock(mutex);
    return received;
}

std::vector<TestHttpServer::Request> TestHttpServer::requestsTo(const std::string& path) const
{
    std::vector<Request> matching;
    for (auto& request : requests()) {
        if (request.path == path)
            matching.push_back(request);
    }
    return matching;
}

bool TestHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, limit, [&] { return received.size() >= count; });
}

void TestHttpServer::run()
{
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Checked before accepting, so a stop wins over waiting clients.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                serve(client);
        }
    }
}

void TestHttpServer::serve(int client)
{
    // A silent client would otherwise hold the only thread, blocking later clients and the
    // destructor's join; each read now gives up after 5 s.
    timeval timeout{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    Request request;
    if (!readRequest(client, request)) {
        ::close(client);
        return;
    }
    Reply reply{404, "Not Found\n"};
    {
        std::lock_guard lock(mutex);
        auto& queue = scripted[request.path];
        if (!queue.empty()) {
            reply = queue.front();
            queue.pop_front();
        } else if (handler) {
            // Runs with the mutex held, so a handler that calls enqueue or requests on this server
            // would deadlock.
            reply = handler(request);
        } else if (defaults.count(request.path)) {
            reply = defaults[request.path];
        }
        // Recorded before the answer goes out, so once a client has its reply, the request can be
        // found here.
        received.push_back(request);
        // The socket stays open, without an answer, until the destructor closes it.
        if (reply.hang)
            hanging.push_back(client);
    }
    arrived.notify_all();
    if (reply.hang)
        return;
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                           reasonFor(reply.status) + "\r\nContent-Type: text/plain\r\n" +
                           "Content-Length: " + std::to_string(reply.body.size()) +
                           "\r\nConnection: close\r\n";
    for (const auto& header : reply.headers)
        response += header + "\r\n";
    response += "\r\n" + reply.body;
    sendAll(client, response);
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

int refusingPort()
{
    int port = 0;
    // The socket is closed without ever listening, so connecting to its port is refused unless
    // something else has taken it since.
    const int fd = boundSocket(port);
    ::close(fd);
    return port;
}
