#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Models/MessagePackReader.h"
#include "Models/MessagePackWriter.h"
#include "Models/RecordFields.h"

// The encoder and decoder of every record, made once from its field table (RecordFields.h).
//
// Field kinds in memory and on the wire:
//   int32_t, enumerations      shortest integer form; read from any integer form
//   bool                       0xc2 / 0xc3
//   float                      float32 0xca; read from any float or integer form
//   std::optional<std::string> nil or a string
//   std::optional<int32_t>     nil or an integer
//   std::optional<Record>      nil or the record's map
//   std::optional<std::vector> nil or an array
//   std::unique_ptr<GameplayActionBase>  a union entry (GameplayActionBase.h)
// Inside a list an element is never null in memory: a nil element of a list of records,
// texts or lists reads as the element's default (a record at its defaults, an empty text,
// an empty list). Union entries in a list of actions stay null, as the queue expects.
//
// Reading a record: keys in any order, unknown keys skipped whole, the last of a repeated
// key wins, a missing key leaves the field at its default. Keys are matched by their exact
// bytes; the field after the last one matched is tried first, so keys in declaration order
// (what the server and this client write) match at the first comparison.

namespace Pelmora::Models {

struct GameplayActionBase;
// Defined with the action union (GameplayActionBase.cpp).
void WriteGameplayAction(MessagePackWriter& writer, const GameplayActionBase* action);
std::unique_ptr<GameplayActionBase> ReadGameplayAction(MessagePackReader& reader);

// The most elements a list reserves before its elements are read.
inline constexpr uint32_t MaxReservedElements = 1024;

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

// Collections of numbers hold no nested values, so reading them takes no depth step.
template <class T> constexpr bool IsScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;
} // namespace detail

template <class T> void WriteValue(MessagePackWriter& writer, const T& value);
template <class T> void ReadValue(MessagePackReader& reader, T& value);

// Writes a record that is present (a null record is the caller's nil).
template <Record T> void WriteRecord(MessagePackWriter& writer, const T& record) {
    using Traits = RecordTraits<T>;
    if constexpr (Traits::shape == RecordShape::EmptyMap) {
        writer.WriteByte(0x80);
    } else if constexpr (Traits::shape == RecordShape::EmptyArray) {
        writer.WriteByte(0x90);
    } else {
        constexpr size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Traits::fields)>>;
        static_assert(count <= 15, "a record's map header is a fixmap");
        writer.WriteByte(static_cast<uint8_t>(0x80 | count));
        std::apply(
            [&](const auto&... field) {
                ((writer.WriteRaw(field.key), WriteValue(writer, record.*(field.member))), ...);
            },
            Traits::fields);
    }
}

// The per-record key lookup and field readers, built at compile time from the table.
template <Record T> class FieldTable {
    static constexpr auto& Fields() { return RecordTraits<T>::fields; }

public:
    static constexpr size_t Count = std::tuple_size_v<std::remove_cvref_t<decltype(RecordTraits<T>::fields)>>;
    static constexpr size_t NotFound = Count;

    using FieldReader = void (*)(MessagePackReader&, T&);
    struct Entry {
        std::string_view name;
        FieldReader read;
    };

    static size_t Find(std::string_view key, size_t hint) {
        if (hint < Count && entries[hint].name == key) {
            return hint;
        }
        for (size_t i = 0; i < Count; ++i) {
            if (entries[i].name == key) {
                return i;
            }
        }
        return NotFound;
    }

    static void ReadField(size_t index, MessagePackReader& reader, T& record) {
        entries[index].read(reader, record);
    }

private:
    template <size_t I> static void ReadAt(MessagePackReader& reader, T& record) {
        constexpr auto& field = std::get<I>(RecordTraits<T>::fields);
        ReadValue(reader, record.*(field.member));
    }
    template <size_t... I> static constexpr std::array<Entry, Count> Build(std::index_sequence<I...>) {
        return {Entry{std::get<I>(Fields()).NameBytes(), &ReadAt<I>}...};
    }
    static const std::array<Entry, Count> entries;
};

template <Record T>
constexpr std::array<typename FieldTable<T>::Entry, FieldTable<T>::Count>
    FieldTable<T>::entries = FieldTable<T>::Build(std::make_index_sequence<FieldTable<T>::Count>{});

// Reads a record's value that is not nil into `record` (fresh, at its defaults).
template <Record T> void ReadRecordBody(MessagePackReader& reader, T& record) {
    if constexpr (RecordTraits<T>::shape != RecordShape::Map) {
        // A record without fields takes whatever value stands there.
        reader.Skip();
    } else {
        using Table = FieldTable<T>;
        reader.StepIn();
        uint32_t count = reader.ReadMapHeader();
        size_t hint = 0;
        for (uint32_t i = 0; i < count; ++i) {
            std::string_view key = reader.ReadStringBytes();
            size_t index = Table::Find(key, hint);
            if (index == Table::NotFound) {
                reader.Skip();
            } else {
                Table::ReadField(index, reader, record);
                hint = index + 1;
            }
        }
        reader.StepOut();
    }
}

template <class T> void WriteValue(MessagePackWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.WriteBool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        writer.WriteInt32(value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(std::is_same_v<std::underlying_type_t<T>, int32_t>, "wire enumerations are int32");
        writer.WriteInt32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        writer.WriteFloat32(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.WriteString(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) {
            WriteValue(writer, *value);
        } else {
            writer.WriteNil();
        }
    } else if constexpr (detail::IsVector<T>::value) {
        writer.WriteArrayHeader(static_cast<uint32_t>(value.size()));
        for (const auto& element : value) {
            WriteValue(writer, element);
        }
    } else if constexpr (std::is_same_v<T, std::unique_ptr<GameplayActionBase>>) {
        WriteGameplayAction(writer, value.get());
    } else {
        static_assert(Record<T>, "a record needs a field table");
        WriteRecord(writer, value);
    }
}

template <class T> void ReadValue(MessagePackReader& reader, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = reader.ReadBool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        value = reader.ReadInt32();
    } else if constexpr (std::is_enum_v<T>) {
        // Taken as it is: a number without a member keeps its value.
        value = static_cast<T>(reader.ReadInt32());
    } else if constexpr (std::is_same_v<T, float>) {
        value = reader.ReadFloat32();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (reader.TryReadNil()) {
            value.clear();
        } else {
            value.assign(reader.ReadStringBytes());
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (reader.TryReadNil()) {
            value.reset();
        } else if constexpr (std::is_same_v<Inner, std::string>) {
            value.emplace(reader.ReadStringBytes());
        } else if constexpr (std::is_arithmetic_v<Inner>) {
            Inner inner{};
            ReadValue(reader, inner);
            value = inner;
        } else {
            ReadValue(reader, value.emplace());
        }
    } else if constexpr (detail::IsVector<T>::value) {
        using Element = typename T::value_type;
        value.clear();
        if (reader.TryReadNil()) {
            return;
        }
        uint32_t count = reader.ReadArrayHeader();
        // The count is only checked against the bytes that remain; memory grows with the
        // elements actually read, not with what a header announces.
        value.reserve(std::min<uint32_t>(count, MaxReservedElements));
        if constexpr (!detail::IsScalar<Element>) {
            reader.StepIn();
        }
        for (uint32_t i = 0; i < count; ++i) {
            ReadValue(reader, value.emplace_back());
        }
        if constexpr (!detail::IsScalar<Element>) {
            reader.StepOut();
        }
    } else if constexpr (std::is_same_v<T, std::unique_ptr<GameplayActionBase>>) {
        value = ReadGameplayAction(reader);
    } else {
        static_assert(Record<T>, "a record needs a field table");
        if (reader.TryReadNil()) {
            value = T{};
        } else {
            ReadRecordBody(reader, value);
        }
    }
}

// A record as a top-level value: nil for none.
template <Record T> void WriteRecordOrNil(MessagePackWriter& writer, const T* record) {
    if (record == nullptr) {
        writer.WriteNil();
    } else {
        WriteRecord(writer, *record);
    }
}

} // namespace Pelmora::Models
