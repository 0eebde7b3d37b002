/*
 * Wraps one libcurl easy handle: the constructor sets its options, and libcurl then calls the two
 * static receivers, which reach the object's hooks through the pointer stored with them. That
 * pointer and the error buffer tie the handle to this object's address for as long as it lives.
 * Running the transfer is left to the owner.
 */
#include "LFCurlEasy.h"

#include <mutex>
#include <stdexcept>

void LFCurlEasy::initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

LFCurlEasy::LFCurlEasy(const LFRequest& request, std::chrono::milliseconds timeout,
                       ResponseHook onResponse, DataHook onData)
    : onResponse(std::move(onResponse)), onData(std::move(onData))
{
    initialiseLibrary();
    easy = curl_easy_init();
    if (!easy)
        throw std::runtime_error("libcurl could not create a transfer");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Transfers may run on several threads, which libcurl's signal-based time-outs do not suit.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Plaudex/1.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &LFCurlEasy::receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &LFCurlEasy::receiveData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    if (request.method == "POST") {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // An empty Expect header stops libcurl from waiting for a 100 Continue reply before it
        // sends a larger body.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must come before the copy: libcurl then copies exactly that many bytes instead
        // of stopping at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

LFCurlEasy::~LFCurlEasy()
{
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}

std::string LFCurlEasy::failureDescription(CURLcode result) const
{
    // The buffer stays empty when libcurl has no detail to give; the general text for the code
    // then stands in.
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
}

std::string LFCurlEasy::effectiveURL() const
{
    char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    return url ? std::string(url) : std::string("(no URL)");
}

std::size_t LFCurlEasy::receiveHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    const std::string_view line(data, size * count);
    // Each response in a redirect chain opens with its own status line, so the hook fires again
    // for each.
    if (line.starts_with("HTTP/"))
        static_cast<LFCurlEasy*>(self)->onResponse();
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

std::size_t LFCurlEasy::receiveData(char* data, std::size_t size, std::size_t count, void* self)
{
    static_cast<LFCurlEasy*>(self)->onData(std::string_view(data, size * count));
    return size * count;
}
