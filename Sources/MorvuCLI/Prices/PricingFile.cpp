#include "MorvuCLI/Prices/PricingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/JsonFile.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace fs = std::filesystem;

namespace morvu::PricingFile {
namespace pricingfile_detail {

CLIError failed(std::string text) { return CLIError(CLIError::Kind::failed, std::move(text)); }

// A key or label from the file as it may be shown on a terminal.
std::string shown(std::string_view text) { return Unicode::onOneLine(text); }

// A JSON number (isNumber, also one kept as its text) as an exact decimal; nothing beyond the
// decimal's range.
std::optional<Decimal> numberValue(const Json& number) {
    try {
        return Decimal::decode(number);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

// The plain decimal text of a JSON number: a whole number's digits, another number's shortest
// decimal text; nothing beyond the exact decimal's range.
std::optional<std::string> numberText(const Json& number) {
    if (auto value = numberValue(number)) return value->text();
    return std::nullopt;
}

// A rounding member's text: a string, or a number's plain text; nothing for the values that
// count as left out (null, a Boolean, a list, an object). A number beyond the decimal's range
// gives a text no rule accepts, so the member's own rule refuses it.
std::optional<std::string> roundingText(const Json* member) {
    if (!member) return std::nullopt;
    if (member->is_string()) return member->get<std::string>();
    if (isNumber(*member)) return numberText(*member).value_or("?");
    return std::nullopt;
}

const Json* memberOf(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// The file's bytes; nothing when there is no file (also a dead link). Anything that isn't a
// readable regular pricing file inside the repository is refused, naming the file.
std::optional<std::string> bytesIn(const fs::path& root) {
    const fs::path file = root / path;
    std::error_code error;
    if (!fs::exists(fs::status(file, error))) return std::nullopt;
    if (Files::wayOut(root, file))
        throw failed(std::string(path) + " leads out of the repository, so it isn't read.");
    try {
        return Files::read(file, largest);
    } catch (const fs::filesystem_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        if (e.code().value() == EFBIG)
            throw failed(std::string(path) + " is larger than 4 MiB, so it isn't read as a pricing file.");
        if (e.code().value() == ENXIO || e.code().value() == EISDIR)
            throw Files::notRegularFile(path);
        throw failed("Couldn't read " + std::string(path) + ": " + e.code().message() + ".");
    }
}

// A key of a product's entry as it is compared with storefront codes: lower case when it has
// two characters, as written otherwise, so a territory (SWE) or a group (eu) is never taken for one.
std::string comparedKey(const std::string& key) { return key.size() == 2 ? Unicode::asciiLowered(key) : key; }

// Daroro's text for a percentage: "+10%", "-35%".
std::string daroroValue(const Decimal& percent) {
    return (percent > Decimal() ? "+" : "") + percent.text() + "%";
}

// A user's value as the write report shows it: a string as it is, a number as the user wrote it
// in its plain decimal form, anything else as compact JSON.
std::string userText(const Json& value, const std::string& pointer, const JsonText::NumberTexts& numbers) {
    if (value.is_string()) return value.get<std::string>();
    if (isNumber(value)) {
        if (auto it = numbers.find(pointer); it != numbers.end()) {
            if (auto exact = Decimal::parse(it->second)) return exact->text();
            return it->second;
        }
        if (auto text = numberText(value)) return *text;
    }
    return JsonText::compact(value);
}

// The strings Daroro last wrote into the product's entry, by lower-case storefront code; none
// for a record that is missing or malformed.
std::map<std::string, std::string> earlierDaroro(const Json& daroro, std::string_view product) {
    std::map<std::string, std::string> out;
    const Json* record = memberOf(daroro, product);
    if (!record || !record->is_object()) return out;
    const Json* countries = memberOf(*record, "countries");
    if (!countries || !countries->is_object()) return out;
    for (const auto& [code, value] : countries->items())
        if (value.is_string()) out[Unicode::asciiLowered(code)] = value.get<std::string>();
    return out;
}

// Drops the written texts of the numbers at `pointer` and below it.
void forget(JsonText::NumberTexts& numbers, const std::string& pointer) {
    // Every key that starts with the pointer sorts right after it.
    for (auto it = numbers.lower_bound(pointer); it != numbers.end() && it->first.starts_with(pointer);) {
        if (it->first.size() == pointer.size() || it->first[pointer.size()] == '/')
            it = numbers.erase(it);
        else
            ++it;
    }
}

} // namespace pricingfile_detail

using namespace pricingfile_detail;

std::optional<Json> read(const fs::path& root) {
    auto bytes = bytesIn(root);
    if (!bytes) return std::nullopt;
    auto parsed = JsonText::tryParse(*bytes);
    if (!parsed || !parsed->is_object()) throw failed(std::string(path) + " isn't a JSON object of product IDs.");
    return std::move(*parsed);
}

std::optional<std::string> valueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!isNumber(value)) return std::nullopt;
    auto number = numberValue(value);
    if (!number) return std::nullopt;
    // A negative number is steps only when whole and within 64 bits.
    if (number->isNegative() &&
        (!number->isWhole() || *number < Decimal::fromInt(std::numeric_limits<std::int64_t>::min())))
        return std::nullopt;
    return number->text();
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
    // One region in two letter cases would go out as two overrides for it.
    if (auto twice = PriceOverride::namedTwice(out))
        throw failed(std::string(path) + ": " + label + " \u2192 " + *twice + ": give each country one value.");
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

DaroroWrite writeDaroro(const fs::path& root, std::string_view product, const std::map<std::string, Decimal>& percentages,
                        const std::set<std::string>& covered, const std::map<std::string, JSONValue>& record,
                        const std::optional<PriceLanding>& rounding) {
    const std::string productKey(product);
    // Everything is read and judged before anything is written: a file that can't be read whole
    // is never written over.
    Json file = Json::object();
    JsonText::NumberTexts numbers;
    if (auto bytes = bytesIn(root)) {
        auto parsed = JsonText::tryParseKeepingNumbers(*bytes, numbers);
        if (!parsed || !parsed->is_object())
            throw failed(std::string(path) +
                         " isn't a JSON object of product IDs, so Daroro's prices weren't written to it.");
        file = std::move(*parsed);
    }
    Json entry = Json::object();
    if (const Json* member = memberOf(file, product)) {
        if (!member->is_object())
            throw failed(std::string(path) + ": " + shown(product) + " is an object of countries and their prices.");
        entry = *member;
    }
    Json daroro = Json::object();
    if (const Json* member = memberOf(file, daroroKey)) {
        if (!member->is_object())
            throw failed(std::string(path) + ": parity is an object of products and how Daroro made their prices.");
        daroro = *member;
    }
    const fs::path target = root / path;
    Files::judgeInRepository(root, target);

    const auto earlier = earlierDaroro(daroro, product);
    DaroroWrite write;
    for (const auto& [code, percent] : percentages) write.written[Unicode::asciiLowered(code)] = daroroValue(percent);

    std::map<std::string, std::string> carried;
    Json kept = Json::object();
    for (const auto& [key, value] : entry.items()) {
        const std::string compared = comparedKey(key);
        auto before = earlier.find(compared);
        const bool daroros = value.is_string() && before != earlier.end() && before->second == value.get<std::string>();
        if (write.written.count(compared)) {
            if (!daroros)
                write.replaced[compared] =
                    userText(value, "/" + JsonText::pointerSegment(productKey) + "/" + JsonText::pointerSegment(key),
                             numbers);
        } else if (daroros && covered.count(compared)) {
            write.removed.push_back(compared);
        } else {
            if (daroros) carried[compared] = before->second;
            kept[key] = value;
        }
    }
    for (const auto& [code, value] : write.written) kept[code] = value;
    if (kept.empty())
        file.erase(productKey);
    else
        file[productKey] = std::move(kept);

    // Daroro's record and the rounding are written anew: no number of theirs keeps an old text.
    const std::string recordAt = "/" + JsonText::pointerSegment(daroroKey) + "/" + JsonText::pointerSegment(productKey);
    forget(numbers, recordAt);
    Json daroroRecord = Json::object();
    for (const auto& [key, value] : record) daroroRecord[key] = value.encode();
    Json countries = Json::object();
    for (const auto& [code, value] : carried) countries[code] = value;
    for (const auto& [code, value] : write.written) countries[code] = value;
    daroroRecord["countries"] = std::move(countries);
    daroro[productKey] = std::move(daroroRecord);
    file[std::string(daroroKey)] = std::move(daroro);
    if (rounding && rounding->any()) {
        forget(numbers, "/" + JsonText::pointerSegment(roundingKey));
        file[std::string(roundingKey)] = rounding->json();
    }

    std::sort(write.removed.begin(), write.removed.end());
    write.removed.erase(std::unique(write.removed.begin(), write.removed.end()), write.removed.end());

    fs::create_directories(target.parent_path());
    Files::writeInRepository(root, target, JsonFile::text(file, numbers));
    return write;
}

std::vector<PriceOverride> overridesLeavingOutDaroro(const fs::path& root, std::string_view product,
                                                     const std::set<std::string>& covered) {
    auto file = read(root);
    if (!file) return {};
    std::vector<PriceOverride> all = overridesOf(*file, product, false);
    if (covered.empty()) return all;

    const Json* daroro = memberOf(*file, daroroKey);
    const Json* record = daroro && daroro->is_object() ? memberOf(*daroro, product) : nullptr;
    const Json* countries = record && record->is_object() ? memberOf(*record, "countries") : nullptr;
    const Json* entry = memberOf(*file, product);
    if (!countries || !countries->is_object() || !entry || !entry->is_object()) return all;

    std::set<std::string> daroros;
    for (const auto& [key, value] : entry->items()) {
        if (!value.is_string()) continue;
        const std::string lowered = Unicode::asciiLowered(key);
        const Json* wrote = memberOf(*countries, lowered);
        if (!wrote) wrote = memberOf(*countries, key);
        if (wrote && wrote->is_string() && wrote->get<std::string>() == value.get<std::string>()) daroros.insert(lowered);
    }
    std::vector<PriceOverride> out;
    for (auto& entryOverride : all) {
        const std::string country = Unicode::asciiLowered(entryOverride.country);
        if (daroros.count(country) && covered.count(country)) continue;
        out.push_back(std::move(entryOverride));
    }
    return out;
}

} // namespace morvu::PricingFile
