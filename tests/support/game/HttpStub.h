#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 (port chosen by the system) for the address list, the
// geolocation service and the payment gateway: each path answers as set, and every request is recorded.
class HttpStub {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
        // Extra header lines ("Location: ..."), sent as they are.
        std::vector<std::string> headers{};
    };
    struct Request {
        std::string path;
        std::string query;  // raw, without the '?'
        std::string method;
        std::vector<std::string> headers{};  // "Name: value", as sent
        std::string body;
    };

    HttpStub();
    ~HttpStub();
    HttpStub(const HttpStub&) = delete;
    HttpStub& operator=(const HttpStub&) = delete;

    uint16_t Port() const { return _port; }
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path) const;
    // A path without a response answers 404.
    void Set(const std::string& path, Response response);
    std::vector<Request> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    uint16_t _port = 0;
};

} // namespace testsupport
