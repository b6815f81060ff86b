#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

// The field table of a record: which members go on the wire, under which key, in which
// order. Every record header declares its table in one line right after the struct:
//
//   PELMORA_RECORD(GeneralResources, Coin, Gem);
//   PELMORA_DERIVED_RECORD(AuthenticateResponse, ResponseMessage, Result, ...);
//   PELMORA_EMPTY_RECORD(PingRequest);
//
// The list names the members in declaration order; a derived record lists its own members
// and the base's follow them on the wire. Each key is built at compile time as the bytes
// that go on the wire (the MessagePack string header and the UTF-8 name), so neither the
// encoder nor the decoder ever builds a key text at run time. RecordCodec.h turns the
// table into the record's encoder and decoder.

namespace Pelmora::Models {

// How a record without fields is written: an empty map, or (EmptyMessage) an empty array.
enum class RecordShape { Map, EmptyMap, EmptyArray };

// Specialised by the PELMORA_*RECORD macros with `fields` (a tuple of Field) and `shape`.
template <class T> struct RecordTraits;

template <class T>
concept Record = requires {
    RecordTraits<T>::fields;
    RecordTraits<T>::shape;
};

// One encoded member: `name` and `member` as declared, `key` the pre-encoded key bytes.
template <class Owner, class Member, size_t KeySize> struct Field {
    using MemberType = Member;
    const char* name;
    Member Owner::*member;
    std::array<uint8_t, KeySize> key;
    uint8_t headerSize;

    // The name's UTF-8 bytes, without the string header.
    constexpr std::string_view NameBytes() const { return {name, KeySize - headerSize}; }
};

namespace detail {

// A key as MessagePack writes a string: fixstr up to 31 bytes, str8 up to 255.
template <size_t Length, class Owner, class Member>
constexpr auto MakeField(Member Owner::*member, const char (&name)[Length + 1]) {
    static_assert(Length > 0 && Length <= 255, "a field name must be 1 to 255 bytes");
    constexpr size_t header = Length <= 31 ? 1 : 2;
    Field<Owner, Member, Length + header> field{name, member, {}, static_cast<uint8_t>(header)};
    if constexpr (header == 1) {
        field.key[0] = static_cast<uint8_t>(0xa0 | Length);
    } else {
        field.key[0] = 0xd9;
        field.key[1] = static_cast<uint8_t>(Length);
    }
    for (size_t i = 0; i < Length; ++i) {
        field.key[header + i] = static_cast<uint8_t>(name[i]);
    }
    return field;
}

} // namespace detail
} // namespace Pelmora::Models

// clang-format off
#define PELMORA_PP_COUNT(...) PELMORA_PP_COUNT_(__VA_ARGS__, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define PELMORA_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, n, ...) n
#define PELMORA_PP_CAT(a, b) PELMORA_PP_CAT_(a, b)
#define PELMORA_PP_CAT_(a, b) a##b
// M(ctx, x) for each x, the results separated by commas.
#define PELMORA_PP_MAP(M, ctx, ...) PELMORA_PP_CAT(PELMORA_PP_MAP_, PELMORA_PP_COUNT(__VA_ARGS__))(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_1(M, ctx, x) M(ctx, x)
#define PELMORA_PP_MAP_2(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_1(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_3(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_2(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_4(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_3(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_5(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_4(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_6(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_5(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_7(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_6(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_8(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_7(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_9(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_8(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_10(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_9(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_11(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_10(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_12(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_11(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_13(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_12(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_14(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_13(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_15(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_14(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_16(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_15(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_17(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_16(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_18(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_17(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_19(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_18(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_20(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_19(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_21(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_20(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_22(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_21(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_23(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_22(M, ctx, __VA_ARGS__)
#define PELMORA_PP_MAP_24(M, ctx, x, ...) M(ctx, x), PELMORA_PP_MAP_23(M, ctx, __VA_ARGS__)
// clang-format on

#define PELMORA_PP_FIELD(Type, name)                                                                         \
    ::Pelmora::Models::detail::MakeField<sizeof(#name) - 1>(&Type::name, #name)

// A record whose own members are all it encodes.
#define PELMORA_RECORD(Type, ...)                                                                            \
    template <> struct RecordTraits<Type> {                                                                  \
        static constexpr RecordShape shape = RecordShape::Map;                                               \
        static constexpr auto fields = std::make_tuple(PELMORA_PP_MAP(PELMORA_PP_FIELD, Type, __VA_ARGS__)); \
    }

// A record whose base adds fields: its own first, then the base's.
#define PELMORA_DERIVED_RECORD(Type, Base, ...)                                                              \
    template <> struct RecordTraits<Type> {                                                                  \
        static constexpr RecordShape shape = RecordShape::Map;                                               \
        static constexpr auto fields =                                                                       \
            std::tuple_cat(std::make_tuple(__VA_OPT__(PELMORA_PP_MAP(PELMORA_PP_FIELD, Type, __VA_ARGS__))), \
                           RecordTraits<Base>::fields);                                                      \
    }

// A record without fields, written as an empty map.
#define PELMORA_EMPTY_RECORD(Type)                                                                           \
    template <> struct RecordTraits<Type> {                                                                  \
        static constexpr RecordShape shape = RecordShape::EmptyMap;                                          \
        static constexpr std::tuple<> fields{};                                                              \
    }
