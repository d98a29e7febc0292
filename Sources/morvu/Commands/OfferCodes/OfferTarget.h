#pragma once
// The options that name one offer of a product: the product ID, --offer (its name or its ID) and
// --app; and the offer they name, found in the product's offers.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::offercodes {

// The help of the product ID argument, which every offer-codes command takes.
extern const char* const productIdHelp;

// The product ID as an argument, checked once the line is parsed. Refuses a bad one (exit 2).
void addProductId(CLI::App& cli, std::string& into, bool required);
void checkProductIdOption(const std::string& productId);

// One offer of the product, resolved.
struct ResolvedOffer {
    std::int64_t appId = 0;
    std::string path; // the offer's service path, under which its codes are
    StoreOffer offer;
};

struct OfferTarget {
    std::string productId;
    std::string offer;
    AppOption target;

    void add(CLI::App& cli);
    // The app, then the product's offers, then the one `--offer` names (OfferChoice::offer), with
    // the one that is on preferred among several of that name when `active`.
    ResolvedOffer resolve(const Client& client, bool active) const;
};

} // namespace morvu::commands::offercodes
