#pragma once
#include <cmath>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Pelmora::Models {
// The wire records' field tables and the wire enumerations' member names (Models/), used
// when a type has no table of its own here.
template <class T> struct RecordTraits;
template <class E> struct EnumMembers;
} // namespace Pelmora::Models

// A JSON text that does not fit the record it is read as.
class JsonMappingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The member table of a record (when it has none on the wire, or its JSON form holds
// members the wire leaves out): specialise with
//   template <> struct JsonFields<R> { static constexpr auto fields = std::make_tuple(
//       JsonField{"Name", &R::Name}, ...); };
// listing the members with their declared names in declaration order.
template <class T> struct JsonFields;

template <class T, class M> struct JsonField {
    const char* name;
    M T::*member;
};

// Enumerations that a configuration file may give by member name: specialise with
//   static constexpr std::pair<E, const char*> names[] = {...};
template <class E> struct JsonEnumNames;

// Maps records to JSON and back. Writing uses the declared member names in declaration
// order, null for a missing text, list or record, enumerations as their integer values
// and date-times as ISO 8601 text. Reading matches names exactly first and then without
// regard to case (so the camel-case names of the configuration files match as well),
// skips unknown members, keeps defaults for missing or null ones, and takes enumerations
// from their integer values or their member names.
class JsonMapping {
public:
    using Json = nlohmann::ordered_json;
    using TimePoint = std::chrono::system_clock::time_point;

    // Deeper JSON than any record nests is refused before it can exhaust the stack.
    static constexpr int MaxDepth = 64;

    template <class T> static Json ToJson(const T& value);
    template <class T> static std::string ToText(const T& value) {
        return ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    template <class T> static void FromJson(const Json& json, T& value, const std::string& path = "$");
    template <class T> static T FromText(std::string_view text) {
        T value{};
        FromJson(Parse(text), value);
        return value;
    }

    static Json Parse(std::string_view text);

    static std::string FormatDateTime(TimePoint time);
    static TimePoint ParseDateTime(const std::string& text);
    static Json FloatToJson(float value);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static const Json* FindMember(const Json& object, std::string_view name);

private:
    template <class T> struct IsVector : std::false_type {};
    template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsUniquePtr : std::false_type {};
    template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

    template <class T> static constexpr bool HasOwnFields = requires { JsonFields<T>::fields; };
    template <class T> static constexpr bool HasWireFields = requires {
        Pelmora::Models::RecordTraits<T>::fields;
    };
    template <class T> static constexpr bool IsRecord = HasOwnFields<T> || HasWireFields<T>;
    template <class E> static constexpr bool HasOwnNames = requires { JsonEnumNames<E>::names; };
    template <class E> static constexpr bool HasWireNames = requires {
        Pelmora::Models::EnumMembers<E>::names;
    };

    template <class T> static constexpr const auto& FieldsOf() {
        if constexpr (HasOwnFields<T>) {
            return JsonFields<T>::fields;
        } else {
            return Pelmora::Models::RecordTraits<T>::fields;
        }
    }
    template <class E> static constexpr const auto& NamesOf() {
        if constexpr (HasOwnNames<E>) {
            return JsonEnumNames<E>::names;
        } else {
            return Pelmora::Models::EnumMembers<E>::names;
        }
    }

    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw JsonMappingError("JSON member " + path + ": " + what);
    }
    template <class I> static I ReadInteger(const Json& json, const std::string& path);
    template <class E> static E ReadEnum(const Json& json, const std::string& path);
};

template <class T> JsonMapping::Json JsonMapping::ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatToJson(static_cast<float>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        return Json(FormatDateTime(value));
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            array.push_back(ToJson(element));
        }
        return array;
    } else {
        static_assert(IsRecord<T>, "a record needs a JsonFields table");
        Json object = Json::object();
        std::apply([&](const auto&... field) { ((object[field.name] = ToJson(value.*(field.member))), ...); },
                   FieldsOf<T>());
        return object;
    }
}

template <class I> I JsonMapping::ReadInteger(const Json& json, const std::string& path) {
    int64_t number = 0;
    if (json.is_number_integer()) {
        if (json.is_number_unsigned() && json.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
            Fail(path, "the number is out of range");
        }
        number = json.get<int64_t>();
    } else if (json.is_number_float()) {
        double d = json.get<double>();
        // 2^63 bounds what an int64 holds; outside it the conversion is undefined.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            Fail(path, "the number is out of range");
        }
        if (d != static_cast<double>(static_cast<int64_t>(d))) {
            Fail(path, "expected a whole number");
        }
        number = static_cast<int64_t>(d);
    } else {
        Fail(path, "expected a number");
    }
    if (number < std::numeric_limits<I>::min() || number > std::numeric_limits<I>::max()) {
        Fail(path, "the number is out of range");
    }
    return static_cast<I>(number);
}

template <class E> E JsonMapping::ReadEnum(const Json& json, const std::string& path) {
    if (json.is_string()) {
        if constexpr (HasOwnNames<E> || HasWireNames<E>) {
            const auto& text = json.get_ref<const std::string&>();
            for (const auto& [member, name] : NamesOf<E>()) {
                if (EqualsIgnoreCase(text, name)) {
                    return member;
                }
            }
        }
        Fail(path, "unknown enumeration member \"" + json.get<std::string>() + "\"");
    }
    return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(json, path));
}

template <class T> void JsonMapping::FromJson(const Json& json, T& value, const std::string& path) {
    if (json.is_null()) {
        value = T{};
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean())
            Fail(path, "expected true or false");
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        value = ReadEnum<T>(json, path);
    } else if constexpr (std::is_integral_v<T>) {
        value = ReadInteger<T>(json, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number())
            Fail(path, "expected a number");
        // A number the value cannot hold would become infinite (or undefined).
        double number = json.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            Fail(path, "the number is out of range");
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string())
            Fail(path, "expected a text");
        value = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        if (!json.is_string())
            Fail(path, "expected a date-time text");
        value = ParseDateTime(json.get<std::string>());
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        FromJson(json, inner, path);
        value = std::move(inner);
    } else if constexpr (IsUniquePtr<T>::value) {
        auto inner = std::make_unique<typename T::element_type>();
        FromJson(json, *inner, path);
        value = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array())
            Fail(path, "expected a list");
        T list;
        list.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            FromJson(json[i], element, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(element));
        }
        value = std::move(list);
    } else {
        static_assert(IsRecord<T>, "a record needs a JsonFields table");
        if (!json.is_object())
            Fail(path, "expected an object");
        std::apply(
            [&](const auto&... field) {
                auto readOne = [&](const auto& f) {
                    if (const Json* member = FindMember(json, f.name)) {
                        FromJson(*member, value.*(f.member), path + "." + f.name);
                    }
                };
                (readOne(field), ...);
            },
            FieldsOf<T>());
    }
}

// One entry of a JsonFields table: the member's declared name and the member.
#define PELMORA_JSON_FIELD(Type, Name)                                                                       \
    JsonField<Type, decltype(Type::Name)> {                                                                  \
#Name, &Type::Name                                                                                   \
    }
