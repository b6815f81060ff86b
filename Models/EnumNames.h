#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Models/RecordFields.h"

// Names of the wire enumerations' members. A value read from the wire is kept as the number
// it was sent as, member or not; such a value has no member name, and its name is its
// decimal text (which names no scene, file or key). Nothing may index a table by an
// enumeration value without going through these lookups.

namespace Pelmora::Models {

// Specialised by PELMORA_ENUM_NAMES with `names`, the members and their names.
template <class E> struct EnumMembers;

template <class E>
concept WireEnum = std::is_enum_v<E> && requires {
    EnumMembers<E>::names;
};

// The member's name, or the value's decimal text when no member has that value.
template <WireEnum E> std::string EnumName(E value) {
    for (const auto& [member, name] : EnumMembers<E>::names) {
        if (member == value) {
            return name;
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member whose name is exactly `name` (case-sensitive), or none.
template <WireEnum E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [member, memberName] : EnumMembers<E>::names) {
        if (name == memberName) {
            return member;
        }
    }
    return std::nullopt;
}

// True when `value` is one of the declared members.
template <WireEnum E> bool IsEnumMember(E value) {
    for (const auto& entry : EnumMembers<E>::names) {
        if (entry.first == value) {
            return true;
        }
    }
    return false;
}

} // namespace Pelmora::Models

#define PELMORA_PP_ENUM_ENTRY(Type, member)                                                                  \
    std::pair<Type, const char*> {                                                                           \
        Type::member, #member                                                                                \
    }

// Declares the member names of an enumeration, in the order of its declaration.
#define PELMORA_ENUM_NAMES(Type, ...)                                                                        \
    template <> struct EnumMembers<Type> {                                                                   \
        static constexpr std::pair<Type, const char*> names[] = {                                            \
            PELMORA_PP_MAP(PELMORA_PP_ENUM_ENTRY, Type, __VA_ARGS__)};                                       \
    }
