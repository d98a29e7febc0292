/*
 * Lists the prices a country offers for the app or for one product. The options are parsed and
 * cross-checked by validate, which addValidation registers; run then makes one signed-in GET whose
 * query carries the country and, when given, the product ID. The answer is printed in one of three
 * ways: as table rows, as the raw JSON body, or as formatted text lines. --from and --to are kept
 * as the texts typed and only become decimals through bound, both for the rows and for
 * Format::tiers.
 */
#include "morvu/Commands/Prices/Tiers.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Prices/PriceText.h"
#include "MorvuCLI/Prices/Prices.h"
#include "MorvuCLI/Prices/PricesPaths.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::prices::tiers {

// A price bound of the listing: a price above 0.
std::optional<Decimal> bound(const std::optional<std::string>& text) {
    // No text means no bound on that side. A text that doesn't parse, or that parses to zero, has
    // already been refused by the check on --from and --to, so parse is only reached with a usable
    // price.
    if (!text) return std::nullopt;
    return StorePrice::parse(*text);
}

struct PriceTiersCommand : Command {
    std::optional<std::string> productId;
    // Sent to the service exactly as typed. validate only makes sure StoreCountry::parse accepts
    // it, so se and SWE both pass.
    std::string country = "us";
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool all = false;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId,
                       "An in-app purchase's or a subscription's product ID. The app's own price when left out.");
        cli.add_option("--country", country,
                       "The country: a storefront (se) or Apple's territory (SWE). The United States when left out.")
            ->option_text("<country>");
        // A CLI11 check returns an empty string to accept and a message to refuse. 4.99 passes; 0,
        // 0.00 and abc all get the message, because zero is refused as well as text that isn't a
        // number.
        const auto price = [](const std::string& text) -> std::string {
            auto value = StorePrice::parse(text);
            if (value && !value->isZero()) return "";
            return "A price is a number, as customers pay it: 4.99.";
        };
        cli.add_option("--from", from, "The lowest price to list, as customers in the country pay it: 4.99.")
            ->option_text("<from>")
            ->check(price);
        cli.add_option("--to", to, "The highest price to list.")->option_text("<to>")->check(price);
        cli.add_flag("--all", all, "Every price Apple has there, the lowest to the highest.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { validate(); });
    }

    void validate() const {
        if (productId)
            if (auto refused = ProductId::refusal(*productId)) throw CLI::ValidationError(*refused);
        if (!StoreCountry::parse(country))
            throw CLI::ValidationError("--country is a storefront (se) or Apple's territory (SWE).");
        // --all and a bound would contradict each other, so the line is refused rather than
        // letting one of them win.
        if (all && (from || to)) throw CLI::ValidationError("--all lists every price: leave out --from and --to.");
        // JSON output prints the whole answer body, so a bound would have no effect; it is refused
        // instead of being ignored.
        if (options.json() && (from || to))
            throw CLI::ValidationError("--json has every price: leave out --from and --to.");
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The country goes as typed: whether Apple sells there is the service's to say.
        Query query{{"country", country}};
        if (productId) query.push_back({"product", *productId});
        const auto answer = client.get<PriceTiers>(PricesPaths::tiers(appId), query);

        // Rows take precedence over JSON, and JSON over text; TableOptions says which of them was
        // asked for.
        if (options.rows()) {
            // If the filtered list comes out empty, the table falls back to every tier in the
            // answer. It is empty only when the answer itself has no tiers.
            auto listed = answer.value.shown(bound(from), bound(to), all);
            if (listed.empty()) listed = answer.value.tiers;
            Table table{{"Price", "Proceeds", "Currency", "Nice", "Current"}, {}};
            for (const auto& tier : listed)
                table.rows.push_back({CSV::money(tier.price), CSV::money(tier.proceeds),
                                      answer.value.currency.value_or(""), tier.nice ? "yes" : "no",
                                      tier.current ? "yes" : "no"});
            options.printRows(table);
            return;
        }
        if (options.json()) {
            printLine(Format::json(answer.body));
            return;
        }
        // The text view receives the same bounds and --all, plus the console width and style. The
        // default window described in the footer (half to twice today's price, or the cheapest 30)
        // is left to Format::tiers.
        for (const auto& line :
             Format::tiers(answer.value, bound(from), bound(to), all, Console::width(), TextStyle::current()))
            printLine(line);
    }
};

void add(CLI::App& group) {
    auto command = std::make_shared<PriceTiersCommand>();
    CLI::App* node = addCommand(
        group, "tiers",
        "Every price Apple has in a country for the app, an in-app purchase or a subscription, the nice ones marked.",
        command);
    node->footer(
        "What a price can be set to there, with the proceeds as Apple reports them and the share of the price "
        "that isn't proceeds (Apple's commission and any tax in the price). The app's own price list without a "
        "product ID, else the product's: a subscription's list is its own. A nice price, as a customer reads it "
        "($4.99 and $4.49, 59 kr, \u20B9499), is green and marked \u25CF: the kind morvu prices set --nice lands "
        "on. Today's price there is highlighted. The list runs from half today's price to twice it, or where it's "
        "free the cheapest 30, unless --all, --from or --to say otherwise (with no price there today, one of them "
        "must say which); --json has every one.");
    // The options are added to the node only after it exists, so they attach to the tiers
    // subcommand itself.
    command->add(*node);
}

} // namespace morvu::commands::prices::tiers
