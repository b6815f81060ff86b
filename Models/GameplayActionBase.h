#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "Models/MessagePackReader.h"
#include "Models/MessagePackWriter.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

struct GameplayActionBase;
// The action queue, in queue order. An element is null where a stored entry had a key
// that this build does not know.
using GameplayActionList = std::vector<std::unique_ptr<GameplayActionBase>>;

// The root of the fourteen gameplay actions. On the wire an action is a union entry like a
// message: a two-element array of the key (0xd2 and four bytes) and the action's map, whose
// last key is `GameplayConfigsVersion`. The concrete actions are final and carry their
// key; `As<T>()` gives the action only when it is exactly a T.
struct GameplayActionBase {
    // The configuration version in force when the action was queued; set by the queue.
    std::optional<std::string> GameplayConfigsVersion;
    // True while the action may still absorb later progress. Memory only: never on the
    // wire, so a decoded action has false.
    bool IsPending{};

    GameplayActionBase() = default;
    GameplayActionBase(const GameplayActionBase&) = default;
    GameplayActionBase(GameplayActionBase&&) = default;
    GameplayActionBase& operator=(const GameplayActionBase&) = default;
    GameplayActionBase& operator=(GameplayActionBase&&) = default;
    virtual ~GameplayActionBase() = default;

    // The union key of the concrete action; -1 for the base itself.
    virtual int32_t UnionKey() const noexcept { return -1; }

    template <class T> T* As() noexcept {
        static_assert(std::is_final_v<T> && std::is_base_of_v<GameplayActionBase, T>, "T must be an action");
        return UnionKey() == T::Key ? static_cast<T*>(this) : nullptr;
    }
    template <class T> const T* As() const noexcept { return const_cast<GameplayActionBase*>(this)->As<T>(); }

    // A list of actions as the queue stores it: an array of union entries; a null element
    // is written as nil.
    static std::vector<uint8_t> SerializeList(const GameplayActionList& actions);
    // Decodes a stored list; none for nil. Throws MessagePackError for malformed bytes
    // (one bad element fails the whole list).
    static std::optional<GameplayActionList> DeserializeList(std::span<const uint8_t> bytes);
    static std::optional<GameplayActionList> ReadList(MessagePackReader& reader);
};
PELMORA_RECORD(GameplayActionBase, GameplayConfigsVersion);

} // namespace Pelmora::Models
