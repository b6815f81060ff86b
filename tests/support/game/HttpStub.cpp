/*
 * A small HTTP server on the local machine that gives prepared answers and records what it was
 * asked. One background thread runs all the network work: it accepts a connection, reads one
 * request, looks up the answer by path, waits for the answer's delay, writes it and closes the
 * connection. The caller's thread shares only the table of answers and the list of requests with
 * it, both under one mutex. The macro below has to come before the Asio header to select the
 * library without Boost.
 */
#define ASIO_STANDALONE
#if defined(__GNUC__) && !defined(__clang__)
// Asio's fences are not modelled by ThreadSanitizer; its strands and queues are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include "tests/support/game/HttpStub.h"

#include <cctype>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <asio.hpp>

namespace testsupport {

struct HttpStub::Impl {
    // Declared first because the acceptor is built from it, and so destroyed after the members
    // that use it.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor{context};
    // Keeps run() from returning while no network operation is pending.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    // Guards responses and requests, which the caller and the server thread both touch.
    mutable std::mutex mutex;
    std::map<std::string, Response> responses;
    std::vector<Request> requests;

    // One connection from first byte to close. Each pending handler holds a shared pointer to it,
    // so it lives until the last handler is gone; it must be created through make_shared.
    struct Exchange : std::enable_shared_from_this<Exchange> {
        Exchange(Impl& impl, asio::ip::tcp::socket s) : impl(impl), socket(std::move(s)), timer(impl.context) {}
        Impl& impl;
        asio::ip::tcp::socket socket;
        asio::steady_timer timer;
        asio::streambuf buffer;
        // A member because an asynchronous write needs its bytes to stay in place until it
        // completes.
        std::string answer;

        void Start() {
            asio::async_read_until(socket, buffer, "\r\n\r\n", [self = shared_from_this()](std::error_code ec, size_t) {
                if (ec) {
                    return;
                }
                std::istream in(&self->buffer);
                std::string method, target;
                in >> method >> target;
                Request request;
                request.method = method;
                // "/a?b=1" becomes path "/a" and query "b=1"; without a question mark the whole
                // target is the path.
                size_t q = target.find('?');
                request.path = target.substr(0, q);
                request.query = q == std::string::npos ? "" : target.substr(q + 1);
                std::string line;
                std::getline(in, line);  // the rest of the request line
                size_t contentLength = 0;
                while (std::getline(in, line) && line != "\r" && !line.empty()) {
                    if (line.back() == '\r') line.pop_back();
                    request.headers.push_back(line);
                    std::string lower = line;
                    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    // Header names are compared in lower case. 15 is the length of
                    // "content-length:", and stoul skips the space after it.
                    if (lower.rfind("content-length:", 0) == 0) contentLength = std::stoul(line.substr(15));
                }
                // What the header read took of the body already, then the rest.
                std::string body(std::istreambuf_iterator<char>(in), {});
                // Bytes beyond the declared length are dropped; with no length header the body is
                // empty.
                if (body.size() >= contentLength) {
                    body.resize(contentLength);
                    self->Answer(std::move(request), std::move(body));
                    return;
                }
                // With a declared length of 10 and 4 bytes already here, 6 are still to be read.
                size_t missing = contentLength - body.size();
                // Shared so that the handler can move the request and body out through the
                // pointer, although its own captures are const.
                auto head = std::make_shared<std::pair<Request, std::string>>(std::move(request), std::move(body));
                asio::async_read(self->socket, self->buffer, asio::transfer_exactly(missing),
                                 [self, head](std::error_code error, size_t) {
                                     if (error) return;
                                     std::istream rest(&self->buffer);
                                     head->second.append(std::istreambuf_iterator<char>(rest), {});
                                     self->Answer(std::move(head->first), std::move(head->second));
                                 });
            });
        }

        void Answer(Request request, std::string body) {
            request.body = std::move(body);
            auto self = shared_from_this();
            {
                Response response{404, "", std::chrono::milliseconds(0)};
                {
                    // The request is recorded before anything is sent, so a client holding its
                    // answer can already find it in Requests(). The answer is copied, so a later
                    // Set does not alter one that is waiting out its delay.
                    std::lock_guard lock(self->impl.mutex);
                    self->impl.requests.push_back(request);
                    if (auto it = self->impl.responses.find(request.path); it != self->impl.responses.end()) {
                        response = it->second;
                    }
                }
                // A HEAD answer carries the headers alone.
                const bool head = request.method == "HEAD";
                // The length is that of the full body even for HEAD, which sends none.
                self->answer = "HTTP/1.1 " + std::to_string(response.status) +
                               " Stub\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(response.body.size()) + "\r\nConnection: close\r\n";
                for (const auto& header : response.headers) {
                    self->answer += header + "\r\n";
                }
                self->answer += "\r\n" +
                               (head ? std::string() : response.body);
                self->timer.expires_after(response.delay);
                // Waiting on a timer leaves the thread free, so a delayed answer does not hold up
                // other connections.
                self->timer.async_wait([self](std::error_code) {
                    asio::async_write(self->socket, asio::buffer(self->answer), [self](std::error_code, size_t) {
                        std::error_code ignored;
                        self->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                        self->socket.close(ignored);
                    });
                });
            }
        }
    };

    void Accept() {
        acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
            if (ec) {
                return;
            }
            std::make_shared<Exchange>(*this, std::move(socket))->Start();
            // Each accept queues the next one; after an error no more connections are taken.
            Accept();
        });
    }
};

HttpStub::HttpStub() : _impl(std::make_unique<Impl>()) {
    // Port 0 lets the system pick a free one, which is read back once the socket is bound.
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    _impl->acceptor.open(endpoint.protocol());
    _impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    _impl->acceptor.bind(endpoint);
    _impl->acceptor.listen();
    _port = _impl->acceptor.local_endpoint().port();
    // Queued before the thread starts, so the first connection can be served as soon as run()
    // begins.
    _impl->Accept();
    _impl->work.emplace(_impl->context.get_executor());
    _impl->thread = std::thread([impl = _impl.get()] { impl->context.run(); });
}

HttpStub::~HttpStub() {
    // Pending answers (a delayed one) are dropped with the server.
    _impl->work.reset();
    // Needed besides releasing the guard, since the pending accept alone would keep run() going.
    // The join must finish before Impl is destroyed, because the thread uses it.
    _impl->context.stop();
    _impl->thread.join();
}

std::string HttpStub::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

// Replaces an earlier answer for the same path and may be called while the server runs. The path
// must have no query, since lookup leaves it out.
void HttpStub::Set(const std::string& path, Response response) {
    std::lock_guard lock(_impl->mutex);
    _impl->responses[path] = std::move(response);
}

// Returns a copy made under the lock, so the caller can read it while new requests arrive.
std::vector<HttpStub::Request> HttpStub::Requests() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->requests;
}

} // namespace testsupport
