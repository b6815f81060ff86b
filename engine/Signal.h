#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A typed signal: how a lower floor of the game tells higher floors that something happened
// without knowing them ("call down, signal up"). The lower side owns the signal and raises it
// at the very place where it would otherwise have made the call; the higher side connects in
// its wake (a component) or once at registration (a static manager).
//
// Contract:
// - `Connect(order, fn)` adds a subscriber and returns its `Connection`. Destroying or
//   `Disconnect`ing the connection removes the subscriber; a component keeps it as a member so
//   that it ends with the component. A default-constructed `Connection` is empty.
// - `Raise(args...)` runs every subscriber connected when the raise starts, at once and on the
//   caller's thread, before it returns. They run in ascending `order`; subscribers of one order
//   run in the order they connected. The order is part of the signal's documentation, so the
//   sequence of effects does not depend on which object woke first.
// - A subscriber may connect or disconnect subscribers (itself included) while it runs: one
//   connected during a raise first runs in the next raise; one disconnected before its turn
//   does not run.
// - `Raise` returns how many subscribers ran, so the raiser can do the default (log that no
//   one could show a dialog) when nobody listened.
// - A connection may outlive its signal (static destruction at exit); it is then inert.
// - Main thread only, like every other engine object.
template <class... Args> class Signal {
    struct Entry {
        int order;
        std::function<void(Args...)> listener;
        bool connected = true;
    };
    struct Subscribers {
        std::vector<std::shared_ptr<Entry>> entries; // sorted by order, stable
    };

public:
    class Connection {
    public:
        Connection() = default;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        Connection(Connection&& other) noexcept { *this = std::move(other); }
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                _subscribers = std::move(other._subscribers);
                _entry = std::move(other._entry);
            }
            return *this;
        }
        ~Connection() { Disconnect(); }

        void Disconnect() {
            if (auto entry = _entry.lock()) {
                entry->connected = false;
                if (auto subscribers = _subscribers.lock()) {
                    std::erase(subscribers->entries, entry);
                }
            }
            _entry.reset();
            _subscribers.reset();
        }
        bool connected() const { return !_entry.expired(); }

    private:
        friend class Signal;
        std::weak_ptr<Subscribers> _subscribers;
        std::weak_ptr<Entry> _entry;
    };

    Signal() : _subscribers(std::make_shared<Subscribers>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(int order, std::function<void(Args...)> listener) {
        auto entry = std::make_shared<Entry>(Entry{order, std::move(listener)});
        auto& entries = _subscribers->entries;
        auto at = entries.begin();
        while (at != entries.end() && (*at)->order <= order) {
            ++at;
        }
        entries.insert(at, entry);
        Connection connection;
        connection._subscribers = _subscribers;
        connection._entry = entry;
        return connection;
    }

    size_t Raise(Args... args) const {
        // A copy, so subscribers may connect and disconnect while the signal runs.
        std::vector<std::shared_ptr<Entry>> running = _subscribers->entries;
        size_t ran = 0;
        for (const auto& entry : running) {
            if (entry->connected && entry->listener) {
                entry->listener(args...);
                ++ran;
            }
        }
        return ran;
    }

    size_t subscriberCount() const { return _subscribers->entries.size(); }

private:
    std::shared_ptr<Subscribers> _subscribers;
};

} // namespace engine
