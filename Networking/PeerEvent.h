#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A multicast event that network threads raise and the main thread subscribes to: the
// listener list is guarded, and listeners run outside the lock on a copy of the list,
// so a listener may add or remove listeners.
template <class... Args>
class PeerEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        std::lock_guard lock(_mutex);
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void Remove(int id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }
    bool HasListeners() const {
        std::lock_guard lock(_mutex);
        return !_listeners.empty();
    }
    void Invoke(Args... args) const {
        std::vector<Entry> copy;
        {
            std::lock_guard lock(_mutex);
            copy = _listeners;
        }
        for (auto& e : copy) {
            e.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _listeners;
    int _nextId = 0;
};
