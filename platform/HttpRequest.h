#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One HTTP request (GET, POST with a body, HEAD) over libcurl, driven without a thread of its own: `isDone` advances the
// transfer and is meant to be polled once per frame. Only http and https addresses are
// fetched; TLS peers are verified; the body is capped at MaxBodyBytes.
class HttpRequest {
public:
    static constexpr size_t MaxBodyBytes = 1 << 20;

    // With `followRedirects`, up to MaxRedirects redirects are followed, to http and https only.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, int timeoutMs, bool followRedirects = false);
    static constexpr long MaxRedirects = 5;
    // `headers` as "Name: value" lines; the body is sent as it is.
    static std::shared_ptr<HttpRequest> Post(const std::string& url, const std::vector<std::string>& headers,
                                             const std::string& body, int timeoutMs);
    static std::shared_ptr<HttpRequest> Head(const std::string& url, int timeoutMs);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone();
    // The transfer completed (whatever the status).
    bool succeeded() const { return _succeeded; }
    long responseCode() const { return _status; }
    const std::string& text() const { return _body; }
    const std::string& error() const { return _error; }
    // The part of the body received so far, from 0 to 1 (0 while its length is unknown).
    float downloadProgress() const;

    // A query value percent-encoded.
    static std::string Escape(const std::string& value);

private:
    HttpRequest() = default;
    static std::shared_ptr<HttpRequest> Start(const std::string& url, int timeoutMs,
                                              const std::function<void(void* easy, HttpRequest& request)>& configure);
    static size_t OnData(char* data, size_t size, size_t count, void* self);

    void* _multi = nullptr;
    void* _easy = nullptr;
    bool _done = false;
    bool _succeeded = false;
    long _status = 0;
    std::string _body;
    std::string _error;
    bool _tooLarge = false;
    std::string _postBody;
    void* _headers = nullptr;
};

} // namespace platform
