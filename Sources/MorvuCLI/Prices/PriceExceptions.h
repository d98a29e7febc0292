#pragma once
// The regions a price change or an introductory offer gives a price of their own: the command
// line's --override and --keep entries, checked as typed, and their merge with the product's
// entry of the repository's pricing file, where a flag wins for its region. The option group that
// declares the two options lives with the commands; this is everything it knows.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Store/PriceLanding.h"
#include "MorvuCLI/Store/PriceOverrides.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu {

struct PriceExceptions {
    std::vector<std::string> overrides; // each --override value as typed
    std::vector<std::string> keep;      // each --keep value as typed

    // The entries of some values: each split at commas, pieces trimmed, empty ones dropped.
    static std::vector<std::string> entries(const std::vector<std::string>& values);

    // The first refusal of the entries, as the sentence the parser prints: an --override entry
    // that doesn't read, a --keep region that doesn't read, or a region named twice.
    std::optional<std::string> refusal() const;
    // Whether any --override or --keep value was typed, whatever it holds.
    bool any() const { return !overrides.empty() || !keep.empty(); }
    // The --override entries that read, then a keep entry for each --keep region.
    std::vector<PriceOverride> given() const;

    // The one list of overrides to send: the product's entry of the pricing file under `root`
    // (its "intro-offers" entry with `introOffers`), Daroro's percentages (`daroro`, when the
    // prices follow its answer) in place of the file's values for their storefronts and of what
    // Daroro wrote there before for the storefronts it covers, and the flags laid over both region
    // by region, with `landing` applied to each. With `priced`, the storefronts Daroro keeps are
    // kept. With `derivedFrom`, the file's steps and percentages are left out, since a derived
    // price doesn't follow Apple's match. Says what the file and Daroro contributed through
    // `output`. Throws the pricing file's CLIError, before saying anything.
    std::vector<PriceOverride> merged(const std::filesystem::path& root, std::string_view product, bool introOffers,
                                      const DaroroAnswer* daroro, bool priced, const PriceLanding& landing,
                                      const std::optional<std::string>& derivedFrom, const Output& output) const;
};

} // namespace morvu
