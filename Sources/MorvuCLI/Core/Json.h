#pragma once
// The one JSON reader of the tool. Answers are decoded strictly: a wrong type or a missing
// required key fails the whole answer with DecodeError, which the service client turns into the
// "wasn't what this version of the CLI expects" refusal. nlohmann's own get<>() is lenient
// (3.5 becomes 3), so models read their fields through the helpers here instead, most of them
// through a field list (Core/Fields.h).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvu {

// What the tool reads, prints and writes into files: objects keep their members sorted by key.
using Json = nlohmann::json;
// A request body: members go out in the order they were put in, which is the order the body's
// record declares them. A Body becomes a (sorted) Json wherever it is printed or written to a file.
using Body = nlohmann::ordered_json;
// A moment on the wall clock, in milliseconds: every date the service can send (years 0000 to
// 9999, and a day beyond by an offset) fits, where nanoseconds would wrap after 2262.
using Moment = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A Boolean field that reads a missing or null key as false.
struct WhenTrue {
    bool value = false;
    WhenTrue() = default;
    WhenTrue(bool v) : value(v) {}
    operator bool() const { return value; }
    bool operator==(const WhenTrue&) const = default;
};

// A UUID, kept in its canonical lower-case text; parsed strictly.
struct UUID {
    std::string text; // lower case, 8-4-4-4-12
    static std::optional<UUID> parse(std::string_view s);
    // A fresh random one (version 4).
    static UUID random();
    std::string upper() const;
    bool operator==(const UUID&) const = default;
};

// A number whose digits a double can't carry (1234567890123456789.015, 19.980000000000000001),
// and every whole number beyond 64 bits (also 18446744073709551616, which a double holds but
// would write back as 1.8446744073709552e+19), is kept in the tree as its own text, so an amount
// travels exactly from an answer to the screen and back into a body. The text stands in a binary
// value of its own subtype, a kind of node that reading JSON text never makes; JsonText writes it
// back as the number token it was. Other numbers a double carries (4.99, 4.990, 1e2) stay
// ordinary numbers. Such a node is a number wherever the tool asks (isNumber).
namespace ExactNumber {
// A node holding the number token `text` (JSON number grammar; not checked here).
Json make(std::string_view text);
// The token of such a node; nothing for any other node.
std::optional<std::string> text(const Json& value);
std::optional<std::string> text(const Body& value);
// Whether the shortest text of `value` stands for the same number as `text` (no digit lost).
bool carried(std::string_view text, double value);
} // namespace ExactNumber

// Whether `value` is a JSON number: one held as an integer or a double, or one kept as its own
// text (ExactNumber). Every reader that asks whether a value is a number asks this.
bool isNumber(const Json& value);
bool isNumber(const Body& value);

namespace JsonText {
// Parses bytes as JSON; nesting deeper than 512 levels and invalid UTF-8 fail. Throws DecodeError.
// Numbers a double can't carry as written become ExactNumber nodes.
Json parse(std::string_view bytes);
// Like parse, but gives nothing instead of throwing.
std::optional<Json> tryParse(std::string_view bytes);
// The text of each number of a document as it was written, by the JSON pointer of its place
// ("/pro/br"): where the tree holds a double, a file the tool rewrites keeps 4.990, 1e2 or a
// whole number of 20 digits as the user wrote it (JsonFile::text).
using NumberTexts = std::map<std::string, std::string>;
// Like tryParse, also noting the text of every number that the tree holds as a double.
std::optional<Json> tryParseKeepingNumbers(std::string_view bytes, NumberTexts& numbers);
// One segment of a JSON pointer: "~" and "/" escaped.
std::string pointerSegment(std::string_view key);
// Compact text, keys sorted, "/" not escaped, invalid UTF-8 replaced; ExactNumber nodes as their
// tokens.
std::string compact(const Json& value);
// Pretty text with a two-space indent, keys sorted.
std::string pretty(const Json& value);
// Compact text, but text that isn't UTF-8 throws Json::type_error instead of being replaced.
std::string strictCompact(const Json& value);
// A request body: compact, members in their order, invalid UTF-8 throws Json::type_error.
std::string body(const Body& value);
} // namespace JsonText

// Strict ISO 8601 date-times: a four-digit year, whole seconds, "Z" or an offset; fractions are
// refused.
namespace IsoDate {
// Whether the moment falls from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z: the moments the
// wire's form names with a four-digit year in UTC. Every moment the tool sends is one.
bool fits(Moment moment);
// Every date-time of that form, years 0000 to 9999 and offsets up to 23:59 either way, so an
// offset may carry the moment up to a day past either end of those years. Answers are read with
// it: one odd date must not cost the whole answer.
std::optional<Moment> read(std::string_view text);
// `read`, refusing a moment that doesn't fit: for what the user types or keeps in a file to be
// sent, and for days on the wire, which are shown by a calendar without a year 0000.
std::optional<Moment> parse(std::string_view text);
// UTC with "Z", whole seconds. A moment `read` gives whose UTC year has no four digits (within a
// day of either end) keeps the year 0000 or 9999 with the smallest offset in whole hours that
// gives it one (at most 23:59), so it is still a valid date-time and reads back as the same
// moment: 10000-01-01T00:30:00Z is written 9999-12-31T23:30:00-01:00. A moment farther out comes
// out in UTC with another number of year digits. Check `fits` before anything is sent.
std::string format(Moment moment);
} // namespace IsoDate

namespace json_detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T> struct IsStringMap<std::map<std::string, T>> : std::true_type {};

[[noreturn]] void fail(std::string_view what, std::string_view path);

// Member `key` of object `j`, or null when it has none. Fails when `j` isn't an object.
inline const Json* member(const Json& j, const char* key) {
    if (!j.is_object()) fail("an object", key);
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

} // namespace json_detail

// An answer model names its wire fields once, in a static `wireFields()` (Core/Fields.h); its
// decoding and encoding are derived from that list.
template <class T> concept FieldListed = requires { T::wireFields(); };
template <FieldListed T> T decodeFields(const Json& j, std::string_view path = "");
template <FieldListed T> Body encodeFields(const T& model);

// Decodes one value strictly. Models list their fields (FieldListed); values with a shape of
// their own provide `static T decode(const Json&)` or `void from_json(const Json&, T&)`.
template <class T> T decodeValue(const Json& j, std::string_view path = "");

template <class T> void decodeInto(const Json& j, T& out, std::string_view path = "") { out = decodeValue<T>(j, path); }

template <class T> T decodeValue(const Json& j, std::string_view path) {
    using json_detail::fail;
    if constexpr (std::is_same_v<T, Json>) {
        return j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) fail("a Boolean", path);
        return j.get<bool>();
    } else if constexpr (std::is_same_v<T, WhenTrue>) {
        if (j.is_null()) return WhenTrue(false);
        if (!j.is_boolean()) fail("a Boolean", path);
        return WhenTrue(j.get<bool>());
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fail("a whole number in range", path);
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) fail("a whole number in range", path);
            } else {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    fail("a whole number in range", path);
            }
            return static_cast<T>(v);
        }
        fail("a whole number", path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!isNumber(j)) fail("a number", path);
        if (auto exact = ExactNumber::text(j)) {
            // Kept as its text, a number may lie beyond the range of T: no value it can hold.
            const T value = static_cast<T>(std::strtod(exact->c_str(), nullptr));
            if (!std::isfinite(value)) fail("a number in range", path);
            return value;
        }
        return j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) fail("text", path);
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Moment>) {
        if (!j.is_string()) fail("a date", path);
        auto m = IsoDate::read(j.get_ref<const std::string&>());
        if (!m) fail("a date", path);
        return *m;
    } else if constexpr (std::is_same_v<T, UUID>) {
        if (!j.is_string()) fail("an ID", path);
        auto u = UUID::parse(j.get_ref<const std::string&>());
        if (!u) fail("an ID", path);
        return *u;
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (j.is_null()) return std::nullopt;
        return decodeValue<typename T::value_type>(j, path);
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!j.is_array()) fail("a list", path);
        T out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(decodeValue<typename T::value_type>(e, path));
        return out;
    } else if constexpr (json_detail::IsStringMap<T>::value) {
        if (!j.is_object()) fail("an object", path);
        T out;
        for (auto it = j.begin(); it != j.end(); ++it)
            out.emplace(it.key(), decodeValue<typename T::mapped_type>(it.value(), path));
        return out;
    } else if constexpr (FieldListed<T>) {
        return decodeFields<T>(j, path);
    } else if constexpr (requires { T::decode(j); }) {
        if (!j.is_object() && !std::is_same_v<decltype(T::decode(j)), T>) fail("an object", path);
        return T::decode(j);
    } else {
        T out{};
        from_json(j, out);
        return out;
    }
}

// Reads member `key` of object `j` into `out`. A missing key fails unless the field is optional
// (absent → nullopt), a WhenTrue (absent → false) or a list/map marked optional by the caller.
template <class T> void field(const Json& j, const char* key, T& out) {
    const Json* value = json_detail::member(j, key);
    if constexpr (json_detail::IsOptional<T>::value || std::is_same_v<T, WhenTrue>) {
        if (!value) {
            out = T{};
            return;
        }
    } else {
        if (!value) json_detail::fail("present", key);
    }
    out = decodeValue<T>(*value, key);
}

// Reads member `key`, or keeps `fallback` when the key is missing or null.
template <class T> void fieldOr(const Json& j, const char* key, T& out, T fallback) {
    const Json* value = json_detail::member(j, key);
    if (!value || value->is_null()) {
        out = std::move(fallback);
        return;
    }
    out = decodeValue<T>(*value, key);
}

// Encoding gives a Body: a model's members in its field list's order. Where the result is printed
// or written to a file it becomes a Json, sorted by key. Absent optionals are left out by `put`.
template <class T> Body encodeValue(const T& v);

template <class J, class T> void put(J& j, const char* key, const T& v) {
    if constexpr (json_detail::IsOptional<T>::value) {
        if (!v) return;
        j[key] = encodeValue(*v);
    } else {
        j[key] = encodeValue(v);
    }
}

template <class T> Body encodeValue(const T& v) {
    if constexpr (std::is_same_v<T, Moment>) {
        return IsoDate::format(v);
    } else if constexpr (std::is_same_v<T, UUID>) {
        return v.upper();
    } else if constexpr (std::is_same_v<T, WhenTrue>) {
        return v.value;
    } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, Body>) {
        return Body(v);
    } else if constexpr (json_detail::IsOptional<T>::value) {
        return v ? encodeValue(*v) : Body(nullptr);
    } else if constexpr (json_detail::IsVector<T>::value) {
        Body a = Body::array();
        for (const auto& e : v) a.push_back(encodeValue(e));
        return a;
    } else if constexpr (json_detail::IsStringMap<T>::value) {
        Body o = Body::object();
        for (const auto& [k, e] : v) o[k] = encodeValue(e);
        return o;
    } else if constexpr (FieldListed<T>) {
        return encodeFields(v);
    } else if constexpr (requires { v.encode(); }) {
        return Body(v.encode());
    } else {
        return Body(v);
    }
}

} // namespace morvu
