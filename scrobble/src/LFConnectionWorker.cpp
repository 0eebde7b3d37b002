/*
 * Drives many transfers at once from a single thread, which does the transfer work on one libcurl
 * multi handle. Callers only append to a locked list and wake the loop, which turns each entry
 * into an easy handle, lets libcurl advance them all and reports progress through the sink. The
 * connection number given out at the start ties later events to their request.
 */
#include "LFConnectionWorker.h"

#include "LFCurlEasy.h"

#include <curl/curl.h>
#include <map>
#include <stdexcept>

namespace
{

CURLM* multiOf(void* handle)
{
    return static_cast<CURLM*>(handle);
}

} // namespace

LFConnectionWorker::LFConnectionWorker(Sink sink, std::chrono::milliseconds timeout)
    : sink(std::move(sink)), timeout(timeout)
{
    LFCurlEasy::initialiseLibrary();
    multi = curl_multi_init();
    if (!multi)
        throw std::runtime_error("libcurl could not create a connection group");
    thread = std::thread([this] { run(); });
}

LFConnectionWorker::~LFConnectionWorker()
{
    {
        std::lock_guard lock(mutex);
        quitting = true;
    }
    // Cuts short a poll of up to a second; libcurl allows this call while another thread is using
    // the multi handle.
    curl_multi_wakeup(multiOf(multi));
    thread.join();
    // The multi handle may be freed only after the loop has left it.
    curl_multi_cleanup(multiOf(multi));
}

LFConnection LFConnectionWorker::start(const LFRequest& request)
{
    LFConnection connection;
    {
        std::lock_guard lock(mutex);
        connection = ++lastConnection;
        pending.push_back({connection, request});
    }
    curl_multi_wakeup(multiOf(multi));
    return connection;
}

void LFConnectionWorker::run()
{
    struct Transfer {
        LFConnection connection;
        std::unique_ptr<LFCurlEasy> easy;
    };
    std::map<CURL*, Transfer> transfers;

    for (;;) {
        std::vector<Pending> starting;
        {
            std::lock_guard lock(mutex);
            if (quitting)
                break;
            // Taking the whole list in one swap keeps the lock short, so start does not wait while
            // transfers are set up.
            starting.swap(pending);
        }
        for (auto& item : starting) {
            const LFConnection connection = item.connection;
            try {
                auto easy = std::make_unique<LFCurlEasy>(
                    item.request, timeout,
                    [this, connection] {
                        sink({LFConnectionEvent::Kind::Response, connection, {}, {}});
                    },
                    [this, connection](std::string_view data) {
                        sink({LFConnectionEvent::Kind::Data, connection, std::string(data), {}});
                    });
                CURL* handle = easy->handle();
                if (curl_multi_add_handle(multiOf(multi), handle) != CURLM_OK)
                    throw std::runtime_error("libcurl could not start the transfer");
                transfers.emplace(handle, Transfer{connection, std::move(easy)});
            } catch (const std::exception& error) {
                // A request that never got going still ends with a Failed event, so its caller is
                // not left waiting.
                sink({LFConnectionEvent::Kind::Failed, connection, error.what(), item.request.url});
            }
        }

        int running = 0;
        curl_multi_perform(multiOf(multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multiOf(multi), &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Removing the handle below invalidates the message, so handle and result are copied
            // out first.
            CURL* handle = message->easy_handle;
            const CURLcode result = message->data.result;
            auto found = transfers.find(handle);
            if (found == transfers.end())
                continue;
            const Transfer& transfer = found->second;
            if (result == CURLE_OK) {
                sink({LFConnectionEvent::Kind::Finished, transfer.connection, {}, {}});
            } else {
                sink({LFConnectionEvent::Kind::Failed, transfer.connection,
                      transfer.easy->failureDescription(result), transfer.easy->effectiveURL()});
            }
            // libcurl requires a handle to leave the group before the erase frees it.
            curl_multi_remove_handle(multiOf(multi), handle);
            transfers.erase(found);
        }
        curl_multi_poll(multiOf(multi), nullptr, 0, 1000, nullptr);
    }

    // Cancelled transfers are detached without any event before the map frees their handles.
    for (auto& [handle, transfer] : transfers)
        curl_multi_remove_handle(multiOf(multi), handle);
}
