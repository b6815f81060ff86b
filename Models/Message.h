#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "Models/MessagePackReader.h"
#include "Models/MessagePackWriter.h"

namespace Pelmora::Models {

// The root of every request and reply. On the wire a message is a union entry: a
// two-element array of the type's key (always 0xd2 and four bytes) and the record's map.
// The concrete types are final and carry their key, so a decoded message is a checked
// type: `As<T>()` gives the record only when it is exactly a T.
//
// Encoding runs on the main thread while replies are decoded on a network thread: these
// functions keep no state between calls.
struct Message {
    Message() = default;
    Message(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(const Message&) = default;
    Message& operator=(Message&&) = default;
    virtual ~Message() = default;

    // The union key of the concrete type; -1 for the types that have none (`Message`,
    // `ResponseMessage`, `ErrorMessage`, `SuccessMessage`, `EmptyMessage`).
    virtual int32_t UnionKey() const noexcept { return -1; }

    // This message as a T when it is exactly a T, else null.
    template <class T> T* As() noexcept {
        static_assert(std::is_final_v<T> && std::is_base_of_v<Message, T>, "T must be a member of the union");
        return UnionKey() == T::Key ? static_cast<T*>(this) : nullptr;
    }
    template <class T> const T* As() const noexcept { return const_cast<Message*>(this)->As<T>(); }

    // This message's union entry.
    std::vector<uint8_t> Serialize() const { return Serialize(this); }
    // The union entry of `message`; nil (0xc0) for null or a type without a key.
    static std::vector<uint8_t> Serialize(const Message* message);
    // Decodes one union entry (bytes after it are ignored). Null for nil or an unknown key
    // (its body is skipped); throws MessagePackError for malformed bytes.
    static std::unique_ptr<Message> Deserialize(std::span<const uint8_t> bytes);

    // The same on a writer or reader that the caller holds (for example with its own depth limit).
    static void Write(MessagePackWriter& writer, const Message* message);
    static std::unique_ptr<Message> Read(MessagePackReader& reader);
};

} // namespace Pelmora::Models
