#pragma once

#include "LFRequest.h"

#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <string>
#include <string_view>

/// One libcurl transfer set up for a request: method, body, form content type, redirects
/// followed, http and https only, a time-out. Used by one thread at a time.
class LFCurlEasy
{
public:
    /// Called when a response begins (its status line arrived), redirects included.
    using ResponseHook = std::function<void()>;
    /// Called with each chunk of the response body.
    using DataHook = std::function<void(std::string_view)>;

    /// Throws std::runtime_error when libcurl cannot create the transfer.
    LFCurlEasy(const LFRequest& request, std::chrono::milliseconds timeout, ResponseHook onResponse,
               DataHook onData);
    ~LFCurlEasy();

    LFCurlEasy(const LFCurlEasy&) = delete;
    LFCurlEasy& operator=(const LFCurlEasy&) = delete;

    CURL* handle() const noexcept { return easy; }
    /// Readable description of a failed transfer's result.
    std::string failureDescription(CURLcode result) const;
    /// The URL the transfer last used (after redirects).
    std::string effectiveURL() const;

    /// Initialises libcurl once per process; any thread.
    static void initialiseLibrary();

private:
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t receiveData(char* data, std::size_t size, std::size_t count, void* self);

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    ResponseHook onResponse;
    DataHook onData;
};
