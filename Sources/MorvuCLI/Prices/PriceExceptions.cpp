/*
 * Checks and merges the price exceptions typed on the command line. entries splits the typed
 * values into pieces. refusal reports the first bad --override or --keep entry, or a region named
 * twice. given reads the pieces into overrides, --override ones first. merged builds the one list
 * to send from the pricing file, Daroro's suggestion and the flags, and says what the file and
 * Daroro contributed.
 */
#include "MorvuCLI/Prices/PriceExceptions.h"

#include <set>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Prices/DaroroCheckText.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu {

// Flattens every value's comma-separated pieces into one list, keeping the order typed.
std::vector<std::string> PriceExceptions::entries(const std::vector<std::string>& values) {
    std::vector<std::string> out;
    for (const auto& value : values)
        for (auto& piece : CLI::listed(value)) out.push_back(std::move(piece));
    return out;
}

// The checks run in a fixed order: every --override entry, then every --keep entry, then
// duplicates across both. The first failure is the one reported.
std::optional<std::string> PriceExceptions::refusal() const {
    for (const auto& entry : entries(overrides)) {
        try {
            (void)PriceOverride::read(entry);
        } catch (const StoreRefusal& refused) {
            return refused.sentence("--override", entry);
        }
    }
    for (const auto& entry : entries(keep))
        if (!StoreCountry::parseOrGroup(entry)) return "--keep " + entry + ": " + std::string(StoreCountry::named) + ".";
    if (auto twice = PriceOverride::namedTwice(given())) return *twice + ": give each country one --override or --keep.";
    return std::nullopt;
}

std::vector<PriceOverride> PriceExceptions::given() const {
    std::vector<PriceOverride> out;
    for (const auto& entry : entries(overrides))
        if (auto read = PriceOverride::parse(entry)) out.push_back(std::move(*read));
    for (const auto& entry : entries(keep))
        if (auto kept = PriceOverride::kept(entry)) out.push_back(std::move(*kept));
    return out;
}

std::vector<PriceOverride> PriceExceptions::merged(const std::filesystem::path& root, std::string_view product,
                                                   bool introOffers, const DaroroAnswer* daroro, bool priced,
                                                   const PriceLanding& landing,
                                                   const std::optional<std::string>& derivedFrom,
                                                   const Output& output) const {
    std::vector<PriceOverride> suggested;
    std::set<std::string> suggestedCountries;
    if (daroro) {
        suggested = daroro->overrides(priced);
        // Countries are lowered so a file entry matches Daroro's storefront whatever its case.
        for (const auto& entry : suggested) suggestedCountries.insert(Unicode::asciiLowered(entry.country));
    }
    // With Daroro, the file is read without Daroro's own earlier values for the storefronts it
    // covers. Without Daroro, the product's entry is read, or its intro-offers entry.
    std::vector<PriceOverride> read = daroro ? PricingFile::overridesLeavingOutDaroro(root, product, daroro->covered())
                                             : PricingFile::overridesIn(root, product, introOffers);
    // Daroro's percentage takes a storefront's place in the file, whoever wrote the value there.
    std::vector<PriceOverride> file;
    for (auto& entry : read)
        if (!suggestedCountries.count(Unicode::asciiLowered(entry.country))) file.push_back(std::move(entry));

    // A derived price doesn't follow Apple's match, so relative file entries are taken out and
    // named in a message. Fixed prices and keeps stay.
    if (derivedFrom) {
        std::vector<PriceOverride> relative;
        std::vector<PriceOverride> kept;
        for (auto& entry : file) (entry.steps || entry.percent ? relative : kept).push_back(std::move(entry));
        file = std::move(kept);
        if (!relative.empty())
            output.say("Left out of " + std::string(PricingFile::path) + ": " + PriceOverride::said(relative) +
                       ", which are off Apple's match; the prices are derived from " + *derivedFrom + ".");
    }
    // The messages come only after the file has been read, so an error from the pricing file is
    // thrown before anything is said.
    if (!file.empty()) output.say("From " + std::string(PricingFile::path) + ": " + PriceOverride::said(file) + ".");
    if (daroro) output.say(DaroroText::applying(*daroro, priced));

    // The file's entries come first and Daroro's after them. The merge with given() lays the flags
    // over both, region by region, and the landing is applied to each merged entry.
    std::vector<PriceOverride> base = std::move(file);
    for (auto& entry : suggested) base.push_back(std::move(entry));
    std::vector<PriceOverride> out = PriceOverride::merged(base, given());
    for (auto& entry : out) entry = landing.apply(std::move(entry));
    return out;
}

} // namespace morvu
