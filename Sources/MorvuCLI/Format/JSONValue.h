#pragma once
// Any JSON value, for the places where the shape is not fixed: the value a feature flag serves
// (typed on the command line, sent to the service, read back from it) and free-form parts of
// answers. Numbers are held as doubles, as JSON readers commonly do; true stays a Boolean and 1
// stays a number.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

class JSONValue {
public:
    using Array = std::vector<JSONValue>;
    using Object = std::map<std::string, JSONValue>;
    enum class Kind { boolean, number, string, array, object, null };

    JSONValue() = default; // null
    static JSONValue boolean(bool value) { return JSONValue(std::in_place_index<0>, value); }
    static JSONValue number(double value) { return JSONValue(std::in_place_index<1>, value); }
    static JSONValue string(std::string value) { return JSONValue(std::in_place_index<2>, std::move(value)); }
    static JSONValue array(Array value) { return JSONValue(std::in_place_index<3>, std::move(value)); }
    static JSONValue object(Object value) { return JSONValue(std::in_place_index<4>, std::move(value)); }
    static JSONValue null() { return JSONValue(); }

    // A value typed on the command line. With `asText` it is always text. Otherwise true/on and
    // false/off (any letter case) are Booleans, a whole text that reads as a number is a number
    // (one JSON can't carry, infinity, NaN or 1e999, is CLIError failed "That isn't a number JSON
    // can carry: …", also inside an object or array), text starting with "{" or "[" must be a JSON object or array (else CLIError
    // failed "That isn't JSON: …"), and anything else is text as typed.
    static JSONValue parse(std::string_view text, bool asText = false);
    // From the result of a JSON reader: true and false are Booleans, every other number a number.
    // A number beyond a double's range (1e400) is none: DecodeError.
    static JSONValue any(const Json& value);
    // As a model field: the one value that stands there. Throws DecodeError for what is none,
    // also for a number beyond a double's range.
    static JSONValue decode(const Json& value);
    // The matching JSON value; whole numbers are written without a fraction (1, not 1.0).
    Json encode() const;

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    // The Boolean when this is one.
    std::optional<bool> boolValue() const;
    std::optional<double> numberValue() const;
    const std::string* stringValue() const { return std::get_if<2>(&storage_); }
    const Array* arrayValue() const { return std::get_if<3>(&storage_); }
    const Object* objectValue() const { return std::get_if<4>(&storage_); }

    // For people: "on"/"off", an en_US number ("12,500", "0.25"), text between double quotes,
    // else compact JSON with sorted keys.
    std::string description() const;

    bool operator==(const JSONValue&) const = default;

private:
    using Storage = std::variant<bool, double, std::string, Array, Object, std::monostate>;
    template <std::size_t I, class T>
    JSONValue(std::in_place_index_t<I> which, T&& value) : storage_(which, std::forward<T>(value)) {}
    Storage storage_{std::in_place_index<5>};
};

} // namespace morvu
