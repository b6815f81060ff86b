#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Models/MessagePackError.h"
#include "Models/RecordCodec.h"

namespace Pelmora::Models {

// The codec of a union: `Members` are the concrete types in key order (a member's index
// is its key, which the member also carries as `Key`). The tables are built at compile
// time and only read, so writing and reading may run on different threads at once.
template <class Root, class... Members> class UnionCodec {
public:
    static constexpr size_t Count = sizeof...(Members);

    // A union entry, or nil for null or a type without a key.
    static void Write(MessagePackWriter& writer, const Root* value) {
        if (value == nullptr) {
            writer.WriteNil();
            return;
        }
        int32_t key = value->UnionKey();
        if (key < 0 || static_cast<size_t>(key) >= Count) {
            writer.WriteNil();
            return;
        }
        writer.WriteByte(0x92);
        writer.WriteInt32Fixed(key);
        writers[static_cast<size_t>(key)](writer, *value);
    }

    // Null for nil, an unknown key (whose body is skipped) or a nil body.
    static std::unique_ptr<Root> Read(MessagePackReader& reader, std::string_view invalidUnionText) {
        if (reader.TryReadNil()) {
            return nullptr;
        }
        if (reader.ReadArrayHeader() != 2) {
            throw MessagePackError(std::string(invalidUnionText));
        }
        reader.StepIn();
        int32_t key = reader.ReadInt32();
        std::unique_ptr<Root> result;
        if (key >= 0 && static_cast<size_t>(key) < Count) {
            result = readers[static_cast<size_t>(key)](reader);
        } else {
            reader.Skip();
        }
        reader.StepOut();
        return result;
    }

private:
    template <class Member> static void WriteMember(MessagePackWriter& writer, const Root& value) {
        WriteRecord(writer, static_cast<const Member&>(value));
    }
    template <class Member> static std::unique_ptr<Root> ReadMember(MessagePackReader& reader) {
        if (reader.TryReadNil()) {
            return nullptr;
        }
        auto member = std::make_unique<Member>();
        ReadRecordBody(reader, *member);
        return member;
    }
    static constexpr bool KeysAreIndexes() {
        constexpr int32_t keys[] = {Members::Key...};
        for (size_t i = 0; i < Count; ++i) {
            if (keys[i] != static_cast<int32_t>(i)) {
                return false;
            }
        }
        return true;
    }
    static_assert(KeysAreIndexes(), "union members must be listed in key order");

    using Writer = void (*)(MessagePackWriter&, const Root&);
    using Reader = std::unique_ptr<Root> (*)(MessagePackReader&);
    static constexpr std::array<Writer, Count> writers = {&WriteMember<Members>...};
    static constexpr std::array<Reader, Count> readers = {&ReadMember<Members>...};
};

} // namespace Pelmora::Models
