// plaudex-scrobble: logs in to a scrobbling service and scrobbles one track.
//
//   PLAUDEX_PASSWORD=secret plaudex-scrobble --endpoint http://127.0.0.1:8123
//       --user alice --artist "AC/DC" --track "Thunderstruck" --album "The Razors Edge"
//       --length 292   (all on one line)
//   plaudex-scrobble --help
//
// The password is read from PLAUDEX_PASSWORD, or else from the first line of standard input,
// never from the command line. The track is reported as having started --length seconds ago
// and played to its end. Exit status 0 when the service accepted the submission.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <plaudex/Plaudex.h>
#include <string>

namespace
{

/// Runs posted tasks on the main thread, which waits for them in `runUntil`.
class MainThreadExecutor final : public PlaudexExecutor
{
public:
    void post(std::function<void()> task) override
    {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        ready.notify_one();
    }

    /// Runs tasks until `done` holds or `limit` passes; returns `done()`.
    template<class Done> bool runUntil(Done done, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::unique_lock lock(mutex);
            if (!ready.wait_until(lock, deadline, [this] { return !tasks.empty(); }))
                return false;
            auto task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
        }
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
};

/// The wall clock moved back by an offset, so that the track can be started in the past.
class ShiftedClock final : public PlaudexClock
{
public:
    TimePoint now() const override { return std::chrono::system_clock::now() - shift; }
    std::chrono::seconds shift{0};
};

void printUsage(std::ostream& out)
{
    out << "usage: plaudex-scrobble --endpoint URL --user NAME --artist TEXT --track TEXT\n"
           "                        [--album TEXT] [--length SECONDS]\n"
           "                        [--client-id ID] [--client-version TEXT]\n"
           "The password comes from PLAUDEX_PASSWORD or the first line of standard "
           "input.\n";
}

int usage()
{
    printUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string endpoint, user, clientID = "tst", clientVersion = "1.0";
    PlaudexTrack track;
    long length = 240;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            printUsage(std::cout);
            return 0;
        }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--endpoint")
            endpoint = value;
        else if (option == "--user")
            user = value;
        else if (option == "--artist")
            track["artist"] = value;
        else if (option == "--track")
            track["name"] = value;
        else if (option == "--album")
            track["album"] = value;
        else if (option == "--length")
            length = std::strtol(value.c_str(), nullptr, 10);
        else if (option == "--client-id")
            clientID = value;
        else if (option == "--client-version")
            clientVersion = value;
        else
            return usage();
    }
    if (argc % 2 == 0 || endpoint.empty() || user.empty() || !track.count("artist") ||
        !track.count("name") || length <= 0)
        return usage();
    track["length"] = std::int64_t{length};

    std::string password;
    if (const char* fromEnvironment = std::getenv("PLAUDEX_PASSWORD"))
        password = fromEnvironment;
    else
        std::getline(std::cin, password);

    auto executor = std::make_shared<MainThreadExecutor>();
    auto clock = std::make_shared<ShiftedClock>();
    PlaudexSettings settings;
    settings.handshakeURL = endpoint;
    settings.clock = clock;
    settings.requestTimeout = std::chrono::seconds(20);
    Plaudex scrobbler(executor, settings);

    bool ready = false, refused = false, submitted = false, failed = false;
    PlaudexDelegate delegate;
    delegate.scrobblerReady = [&](const auto&) { ready = true; };
    delegate.handshakeResponseReceived = [&](const PlaudexDelegate::Reply& reply) {
        std::cout << "handshake: " << reply.value_or("(not UTF-8)") << "\n";
    };
    auto refuse = [&](const PlaudexDelegate::Reply&) { refused = true; };
    delegate.handshakeResponseBanned = refuse;
    delegate.handshakeResponseBadAuth = refuse;
    delegate.handshakeResponseFailed = refuse;
    delegate.nowPlayingPosted = [&](const auto&) { std::cout << "now playing: OK\n"; };
    delegate.submissionPosted = [&](const auto&) { submitted = true; };
    delegate.submissionFailed = [&](const PlaudexDelegate::Reply& reply) {
        std::cerr << "submission failed: " << reply.value_or("(not UTF-8)") << "\n";
        failed = true;
    };
    delegate.scrobblerError = [&](const PlaudexError& error) {
        std::cerr << error.localizedDescription << "\n";
        failed = true;
        refused = true;
    };
    scrobbler.setDelegate(delegate);
    scrobbler.setClientID(clientID, clientVersion);

    scrobbler.loginWithUsername(user, password);
    password.assign(password.size(), '\0');
    if (!executor->runUntil([&] { return ready || refused; }, std::chrono::seconds(30)) || !ready) {
        std::cerr << "not logged in\n";
        return 1;
    }
    std::cout << "logged in as " << user << "\n";

    clock->shift = std::chrono::seconds(length);
    scrobbler.playTrack(track);
    clock->shift = std::chrono::seconds(0);
    scrobbler.stop();
    const bool answered = executor->runUntil(
        [&] { return (submitted || failed) && scrobbler.exchangesInFlight() == 0; },
        std::chrono::seconds(30));
    scrobbler.endSession();
    if (!answered || !submitted) {
        std::cerr << "not submitted\n";
        return 1;
    }
    std::cout << "submitted\n";
    return 0;
}
