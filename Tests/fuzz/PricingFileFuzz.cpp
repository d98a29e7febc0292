// The repository's pricing file, metadata/pricing.json, read as `prices set` and `intro-offers
// create` read it: each product's entry and each introductory offer's entry, the rounding, the
// rounding laid onto the entries, and the entries said to people and sent to the service.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Service/Client.h"

namespace PricingFileFuzz {

using namespace morvu;

// The file's product keys (those of "intro-offers" with `introOffers`), and one it lacks.
std::vector<std::string> products(const Json& file, bool introOffers) {
    std::vector<std::string> out{std::string(PricingFile::appKey), "com.example.none"};
    const Json* entries = &file;
    if (introOffers) {
        auto it = file.find(std::string(PricingFile::introOffersKey));
        if (it == file.end() || !it->is_object()) return out;
        entries = &*it;
    }
    for (auto it = entries->begin(); it != entries->end(); ++it) out.push_back(it.key());
    return out;
}

void overrides(const std::filesystem::path& root, const std::optional<PriceLanding>& landing,
               const std::string& product, bool introOffers) {
    try {
        std::vector<PriceOverride> entries = PricingFile::overridesIn(root, product, introOffers);
        if (landing)
            for (auto& entry : entries) entry = landing->apply(entry);
        PriceOverride::said(entries);
        for (const auto& entry : entries) {
            entry.typed();
            Client::encode(entry.encode());
        }
    } catch (const CLIError&) {
        // an entry that doesn't read, named
    }
}

} // namespace PricingFileFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto& root = FuzzSupport::Scratch::fresh();
    FuzzSupport::Scratch::put(root, PricingFile::path, FuzzSupport::text(data, size));
    std::optional<Json> file;
    std::optional<PriceLanding> landing;
    try {
        file = PricingFile::read(root);
        landing = PricingFile::landing(root);
    } catch (const CLIError&) {
        if (!file) return 0;
    }
    FuzzSupport::check(file.has_value(), "a file that is there is read or refused");
    for (bool introOffers : {false, true})
        for (const auto& product : PricingFileFuzz::products(*file, introOffers))
            PricingFileFuzz::overrides(root, landing, product, introOffers);
    return 0;
}
