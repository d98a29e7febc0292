#pragma once
// The repository's pricing file, metadata/pricing.json: each product's price exceptions by region
// (the app's under "app"), each subscription's introductory-offer exceptions under "intro-offers",
// how a percentage lands on Apple's price points under "rounding", and Daroro's records under
// "daroro". People edit it by hand, so everything in it is checked before a change relies on it,
// and every refusal names the file.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Prices/DaroroWrite.h"
#include "MorvuCLI/Store/PriceLanding.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu::PricingFile {

// Relative to the repository's root.
inline constexpr std::string_view path = "metadata/pricing.json";
inline constexpr std::string_view appKey = "app";
inline constexpr std::string_view introOffersKey = "intro-offers";
inline constexpr std::string_view roundingKey = "rounding";
inline constexpr std::string_view daroroKey = "daroro";
// A pricing file is a few kilobytes; anything past this is not one.
inline constexpr std::size_t largest = std::size_t{4} << 20;

// The file's top-level object, or nothing when there is no file (also a dead link). Throws
// CLIError (failed) naming the file when it leads out of the repository, is no regular file (a
// FIFO, a folder), is larger than `largest`, can't be read, isn't JSON or isn't an object.
std::optional<Json> read(const std::filesystem::path& root);

// The text an entry's value stands for: a string as it is, a number of zero or more as its
// exact decimal text (4.99, 59, and every digit of 18446744073709551617), a negative whole number
// as its integer text (-2); nothing for every other value (a negative fraction, a negative number
// beyond 64 bits, a number beyond 38 digits, a Boolean, null, a list, an object).
std::optional<std::string> valueText(const Json& value);

// A product's price entry (or, with `introOffers`, its entry under "intro-offers") from the
// file's top-level object, its regions in byte order. Throws CLIError (failed) for an entry that
// is not an object, for the first value that doesn't read and for a region named twice in any
// letter case (se and SE), as the command line refuses it.
std::vector<PriceOverride> overridesOf(const Json& file, std::string_view product, bool introOffers);

// The same from the file under `root`; no file gives no entries.
std::vector<PriceOverride> overridesIn(const std::filesystem::path& root, std::string_view product,
                                       bool introOffers);

// The "rounding" object of the file under `root`; nothing without a file or that member.
// Throws CLIError (failed) when it is not an object or doesn't read.
std::optional<PriceLanding> landing(const std::filesystem::path& root);

// Writes Daroro's percentages off Apple's match (storefront → whole percent) into the product's
// entry of the file under `root`, as "-35%" and "+10%": Daroro's earlier values for storefronts
// the answer covers (`covered`) are replaced or taken out, the user's own values stay unless a
// new value takes their storefront, and a key that isn't a storefront code (SWE, eu) is never
// touched. Daroro's settings (`record`) and the values it wrote go under "daroro", `rounding`
// (when it sets anything) under "rounding"; everything else stays as it was, each number written
// as the user wrote it. The file is judged whole before anything is written, and replaced
// atomically, keeping its mode. Throws CLIError (failed) naming the file when it can't be read
// as a pricing file, and the file system's error when it can't be written; the old file then
// stays whole.
DaroroWrite writeDaroro(const std::filesystem::path& root, std::string_view product,
                        const std::map<std::string, Decimal>& percentages, const std::set<std::string>& covered,
                        const std::map<std::string, JSONValue>& record, const std::optional<PriceLanding>& rounding);

// The product's price entry less the values Daroro itself wrote there for storefronts in
// `covered`, so that a new answer prices them. Throws as overridesOf does.
std::vector<PriceOverride> overridesLeavingOutDaroro(const std::filesystem::path& root, std::string_view product,
                                                     const std::set<std::string>& covered);

} // namespace morvu::PricingFile
