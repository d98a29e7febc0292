#include "MorvuCLI/Prices/PricingFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace fs = std::filesystem;

namespace morvu::PricingFile {
namespace pricingfile_detail {

CLIError failed(std::string text) { return CLIError(CLIError::Kind::failed, std::move(text)); }

// A key or label from the file as it may be shown on a terminal.
std::string shown(std::string_view text) { return Unicode::withoutControls(text); }

// The plain decimal text of a JSON number; nothing beyond the exact decimal's range.
std::optional<std::string> numberText(const Json& number) {
    if (number.is_number_integer() && !number.is_number_unsigned()) return std::to_string(number.get<std::int64_t>());
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    const double v = number.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    try {
        return Decimal::decode(number).text();
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

// A rounding member's text: a string, or a number's plain text; nothing for the values that
// count as left out (null, a Boolean, a list, an object). A number beyond the decimal's range gives a text no rule accepts, so the
// member's own rule refuses it.
std::optional<std::string> roundingText(const Json* member) {
    if (!member) return std::nullopt;
    if (member->is_string()) return member->get<std::string>();
    if (member->is_number()) return numberText(*member).value_or("?");
    return std::nullopt;
}

const Json* memberOf(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

} // namespace pricingfile_detail

using namespace pricingfile_detail;

std::optional<Json> read(const fs::path& root) {
    const fs::path file = root / path;
    std::error_code error;
    // Nothing there, or a link to nothing: no file, no failure.
    if (!fs::exists(fs::status(file, error))) return std::nullopt;
    if (Files::wayOut(root, file))
        throw failed(std::string(path) + " leads out of the repository, so it isn't read.");
    std::string bytes;
    try {
        bytes = Files::read(file, largest);
    } catch (const fs::filesystem_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        if (e.code().value() == EFBIG)
            throw failed(std::string(path) + " is larger than 4 MiB, so it isn't read as a pricing file.");
        if (e.code().value() == ENXIO || e.code().value() == EISDIR)
            throw failed(std::string(path) + " isn't a regular file, so it isn't read.");
        throw failed("Couldn't read " + std::string(path) + ": " + e.code().message() + ".");
    }
    auto parsed = JsonText::tryParse(bytes);
    if (!parsed || !parsed->is_object()) throw failed(std::string(path) + " isn't a JSON object of product IDs.");
    return std::move(*parsed);
}

std::optional<std::string> valueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_number()) return std::nullopt;
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    const double v = value.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    if (v >= 0) return numberText(value);
    // A negative number is steps only when whole and within 64 bits; checked before any
    // conversion, since converting a double out of range is undefined.
    if (std::trunc(v) != v || v < -9223372036854775808.0) return std::nullopt;
    return std::to_string(static_cast<std::int64_t>(v));
}

std::vector<PriceOverride> overridesOf(const Json& file, std::string_view product, bool introOffers) {
    const Json* entries = &file;
    if (introOffers) {
        entries = memberOf(file, introOffersKey);
        if (!entries || !entries->is_object()) return {};
    }
    const std::string label = introOffers ? "intro-offers \u2192 " + shown(product) : shown(product);
    const Json* entry = memberOf(*entries, product);
    if (!entry) return {};
    if (!entry->is_object())
        throw failed(std::string(path) + ": " + label + " is an object of countries and their prices.");

    // The object keeps its members in byte order of their keys: upper case before lower case.
    std::vector<PriceOverride> out;
    for (const auto& [region, value] : entry->items()) {
        auto text = valueText(value);
        if (!text)
            throw failed(std::string(path) + ": " + label + " \u2192 " + shown(region) +
                         " is a price (59), steps (\"+2\", or -2), a percentage (\"-10%\") or \"keep\".");
        try {
            out.push_back(PriceOverride::read(region, *text));
        } catch (const StoreRefusal& refusal) {
            throw failed(std::string(path) + ": " + label + " \u2192 " + shown(region) + ": " + refusal.rule + ".");
        }
    }
    return out;
}

std::vector<PriceOverride> overridesIn(const fs::path& root, std::string_view product, bool introOffers) {
    auto file = read(root);
    if (!file) return {};
    return overridesOf(*file, product, introOffers);
}

std::optional<PriceLanding> landing(const fs::path& root) {
    auto file = read(root);
    if (!file) return std::nullopt;
    const Json* rounding = memberOf(*file, roundingKey);
    if (!rounding) return std::nullopt;
    if (!rounding->is_object())
        throw failed(std::string(path) + ": rounding is an object: round, nice and ending.");

    std::optional<std::string> round = roundingText(memberOf(*rounding, "round"));
    std::optional<std::string> ending = roundingText(memberOf(*rounding, "ending"));
    std::optional<std::string> nice;
    if (const Json* member = memberOf(*rounding, "nice"); member && member->is_boolean()) {
        if (member->get<bool>()) nice = PriceLanding::niceWithin.text();
    } else {
        nice = roundingText(member);
    }
    try {
        return PriceLanding::read(round, nice, ending, PriceLanding::fileKey);
    } catch (const StoreRefusal& refusal) {
        throw failed(std::string(path) + ": rounding: " + refusal.rule + ".");
    }
}

} // namespace morvu::PricingFile
