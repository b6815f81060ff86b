#pragma once
#include <memory>
#include <string>

namespace platform {

// One HTTP GET over libcurl, driven without a thread of its own: `isDone` advances the
// transfer and is meant to be polled once per frame. Only http and https addresses are
// fetched; TLS peers are verified; the body is capped at MaxBodyBytes.
class HttpRequest {
public:
    static constexpr size_t MaxBodyBytes = 1 << 20;

    static std::shared_ptr<HttpRequest> Get(const std::string& url, int timeoutMs);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone();
    // The transfer completed (whatever the status).
    bool succeeded() const { return _succeeded; }
    long responseCode() const { return _status; }
    const std::string& text() const { return _body; }
    const std::string& error() const { return _error; }

    // A query value percent-encoded.
    static std::string Escape(const std::string& value);

private:
    HttpRequest() = default;
    static size_t OnData(char* data, size_t size, size_t count, void* self);

    void* _multi = nullptr;
    void* _easy = nullptr;
    bool _done = false;
    bool _succeeded = false;
    long _status = 0;
    std::string _body;
    std::string _error;
    bool _tooLarge = false;
};

} // namespace platform
