/*
 * Runs each HTTP transfer on its own pair of libcurl handles, one easy and one multi. Get, Post
 * and Head pass their options to Start as a lambda, and Start only queues the transfer. Bytes move
 * when isDone is called: curl then hands the body to OnData, which fills _body, and the closing
 * message sets the status or the error text. A request that is not polled makes no progress, and
 * its state has no lock.
 */
#include "platform/HttpRequest.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {
namespace {
constexpr const char* ErrorBodyTooLarge = "The answer is larger than the allowed size";

// Start and Escape both come through here, since either may be the first use of curl. call_once
// makes a second thread wait until the setup has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

std::shared_ptr<HttpRequest> HttpRequest::Start(const std::string& url, int timeoutMs,
                                               const std::function<void(void* easy, HttpRequest& request)>& configure) {
    GlobalInit();
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    request->_easy = easy;
    request->_multi = multi;
    if (!easy || !multi) {
        // Being done already keeps isDone from driving a null multi handle. The destructor frees
        // whichever handle was created.
        request->_done = true;
        request->_error = "curl could not start";
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnData);
    // curl keeps this raw pointer, so the object must stay at one address while the handle lives;
    // it is on the heap and cannot be copied.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    configure(easy, *request);
    curl_multi_add_handle(multi, easy);
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, int timeoutMs, bool followRedirects) {
    return Start(url, timeoutMs, [followRedirects](void* easy, HttpRequest&) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        if (followRedirects) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
    });
}

float HttpRequest::downloadProgress() const {
    if (_done) {
        return _succeeded ? 1.0f : 0.0f;
    }
    curl_off_t length = -1;
    if (!_easy || curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
        length <= 0) {
        return 0.0f;
    }
    // With 262144 of 1048576 bytes received this gives 0.25.
    float part = static_cast<float>(_body.size()) / static_cast<float>(length);
    return part < 0 ? 0.0f : part > 1 ? 1.0f : part;
}

std::shared_ptr<HttpRequest> HttpRequest::Post(const std::string& url, const std::vector<std::string>& headers,
                                               const std::string& body, int timeoutMs) {
    return Start(url, timeoutMs, [&](void* easy, HttpRequest& request) {
        request._postBody = body;  // curl reads it during the transfer
        curl_slist* list = nullptr;
        for (const auto& header : headers) {
            list = curl_slist_append(list, header.c_str());
        }
        // No "Expect: 100-continue" pause before the body.
        list = curl_slist_append(list, "Expect:");
        // curl does not copy the list, so the request owns it until the destructor.
        request._headers = list;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request._postBody.c_str());
        // With an explicit size, a zero byte inside the body does not cut it short.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request._postBody.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    });
}

std::shared_ptr<HttpRequest> HttpRequest::Head(const std::string& url, int timeoutMs) {
    return Start(url, timeoutMs, [](void* easy, HttpRequest&) { curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); });
}

HttpRequest::~HttpRequest() {
    if (_multi && _easy) {
        // The easy handle leaves the multi handle before either is freed, and the header list goes
        // last because the easy handle refers to it.
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(_easy));
    }
    if (_easy) {
        curl_easy_cleanup(static_cast<CURL*>(_easy));
    }
    if (_multi) {
        curl_multi_cleanup(static_cast<CURLM*>(_multi));
    }
    if (_headers) {
        curl_slist_free_all(static_cast<curl_slist*>(_headers));
    }
}

size_t HttpRequest::OnData(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t n = size * count;
    // A body of exactly 1048576 bytes still fits. One byte more refuses the whole chunk, while
    // earlier chunks stay in _body.
    if (request->_body.size() + n > MaxBodyBytes) {
        request->_tooLarge = true;
        return 0;  // stops the transfer
    }
    request->_body.append(data, n);
    return n;
}

bool HttpRequest::isDone() {
    if (_done) {
        return true;
    }
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        _done = true;
        CURLcode result = message->data.result;
        if (result == CURLE_OK) {
            _succeeded = true;
            curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &_status);
        } else {
            // Stopping in OnData reaches here as a general write error, so the flag selects the
            // clearer text.
            _error = _tooLarge ? ErrorBodyTooLarge : curl_easy_strerror(result);
        }
    }
    return _done;
}

std::string HttpRequest::Escape(const std::string& value) {
    GlobalInit();
    // For example, "a b&c" becomes "a%20b%26c".
    char* escaped = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

} // namespace platform
