#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback list (a button's click, a slider's value change). Listeners wired by a
// scene builder are persistent: `RemoveAllListeners` keeps them and drops only the ones
// added at run time, so a popup that replaces its claim handler keeps the scene's click
// sound. Invoke runs a copy of the list, so a listener may add or remove listeners.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _runtime.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void AddPersistentListener(Listener listener) { _persistent.push_back({++_nextId, std::move(listener)}); }
    void RemoveListener(int id) {
        std::erase_if(_runtime, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _runtime.clear(); }
    int listenerCount() const { return static_cast<int>(_persistent.size() + _runtime.size()); }

    void Invoke(Args... args) const {
        std::vector<Entry> all = _persistent;
        all.insert(all.end(), _runtime.begin(), _runtime.end());
        for (auto& e : all) {
            if (e.listener) {
                e.listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> _persistent;
    std::vector<Entry> _runtime;
    int _nextId = 0;
};

} // namespace engine
