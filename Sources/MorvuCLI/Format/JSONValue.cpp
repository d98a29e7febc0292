#include "MorvuCLI/Format/JSONValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu {
namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The whole text as a floating-point number: an optional sign, then decimal digits with a point
// and an exponent, or a hexadecimal form (0x1p3). No spaces. Infinity, NaN and a number too
// large for a double (1e999) come back as what they are, not finite: JSON cannot carry them.
std::optional<double> floatingPoint(std::string_view text) {
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        format = std::chars_format::hex;
        rest.remove_prefix(2);
    }
    // from_chars would take a second sign; a sign belongs only in front.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-') return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, format);
    if (end != rest.data() + rest.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large, or too small to tell from zero: strtod says which, as HUGE_VAL or the nearest.
        value = std::strtod(std::string(text).c_str(), nullptr);
        return value;
    }
    if (error != std::errc()) return std::nullopt;
    return negative ? -value : value;
}

// The nearest double of a JSON number, also of one kept as its own text. One beyond a double's
// range (1e400) has none: DecodeError.
double doubleOfNumber(const Json& value) { return decodeValue<double>(value); }

} // namespace

JSONValue JSONValue::parse(std::string_view text, bool asText) {
    if (asText) return string(std::string(text));
    std::string lower = lowered(text);
    if (lower == "true" || lower == "on") return boolean(true);
    if (lower == "false" || lower == "off") return boolean(false);
    if (auto value = floatingPoint(text)) {
        if (!std::isfinite(*value))
            throw CLIError(CLIError::Kind::failed, "That isn't a number JSON can carry: " + std::string(text));
        return number(*value);
    }
    if (text.empty()) return string("");
    if (text.front() == '{' || text.front() == '[') {
        auto parsed = JsonText::tryParse(text);
        if (!parsed) throw CLIError(CLIError::Kind::failed, "That isn't JSON: " + std::string(text));
        try {
            return any(*parsed);
        } catch (const DecodeError&) {
            throw CLIError(CLIError::Kind::failed, "That isn't a number JSON can carry: " + std::string(text));
        }
    }
    return string(std::string(text));
}

JSONValue JSONValue::any(const Json& value) {
    if (isNumber(value)) return number(doubleOfNumber(value));
    switch (value.type()) {
    case Json::value_t::boolean:
        return boolean(value.get<bool>());
    case Json::value_t::string:
        return string(value.get<std::string>());
    case Json::value_t::array: {
        Array out;
        out.reserve(value.size());
        for (const auto& element : value) out.push_back(any(element));
        return array(std::move(out));
    }
    case Json::value_t::object: {
        Object out;
        for (auto it = value.begin(); it != value.end(); ++it) out.emplace(it.key(), any(it.value()));
        return object(std::move(out));
    }
    default:
        return null();
    }
}

JSONValue JSONValue::decode(const Json& value) {
    if (value.is_null()) return null();
    if (value.is_boolean()) return boolean(value.get<bool>());
    if (isNumber(value)) return number(doubleOfNumber(value));
    if (value.is_string()) return string(value.get<std::string>());
    if (value.is_array()) {
        Array out;
        out.reserve(value.size());
        for (const auto& element : value) out.push_back(decode(element));
        return array(std::move(out));
    }
    if (value.is_object()) {
        Object out;
        for (auto it = value.begin(); it != value.end(); ++it) out.emplace(it.key(), decode(it.value()));
        return object(std::move(out));
    }
    throw DecodeError("expected an object");
}

Json JSONValue::encode() const {
    switch (kind()) {
    case Kind::boolean:
        return std::get<0>(storage_);
    case Kind::number: {
        double value = std::get<1>(storage_);
        // Whole numbers go as integers, as JSON writers commonly print them.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.2e18)
            return static_cast<std::int64_t>(value);
        return value;
    }
    case Kind::string:
        return std::get<2>(storage_);
    case Kind::array: {
        Json out = Json::array();
        for (const auto& element : std::get<3>(storage_)) out.push_back(element.encode());
        return out;
    }
    case Kind::object: {
        Json out = Json::object();
        for (const auto& [key, element] : std::get<4>(storage_)) out[key] = element.encode();
        return out;
    }
    case Kind::null:
        break;
    }
    return nullptr;
}

std::optional<bool> JSONValue::boolValue() const {
    if (auto* value = std::get_if<0>(&storage_)) return *value;
    return std::nullopt;
}

std::optional<double> JSONValue::numberValue() const {
    if (auto* value = std::get_if<1>(&storage_)) return *value;
    return std::nullopt;
}

std::string JSONValue::description() const {
    switch (kind()) {
    case Kind::boolean:
        return std::get<0>(storage_) ? "on" : "off";
    case Kind::number:
        return Icu::decimal(std::get<1>(storage_), 6);
    case Kind::string:
        return "\"" + std::get<2>(storage_) + "\"";
    default:
        return JsonText::compact(encode());
    }
}

} // namespace morvu
