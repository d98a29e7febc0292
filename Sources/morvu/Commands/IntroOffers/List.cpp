/*
 * Implements `morvu intro-offers list`, which shows a subscription's introductory offers. `run`
 * fetches the offers for the product, limited to any chosen regions. It sorts them by country
 * through the top-markets order and prints one of three outputs: rows for table formats, the raw
 * JSON body, or grouped text lines. `--all` and typed regions only affect the text output.
 */
#include "morvu/Commands/IntroOffers/List.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Availability/Availability.h"
#include "MorvuCLI/Availability/AvailabilityPaths.h"
#include "MorvuCLI/Availability/AvailabilityText.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Prices/PriceText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/IntroOffers/IntroOffers.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::introoffers::list {

struct List : Command {
    std::string productId;
    bool all = false;
    RegionsOption regions;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, productHelp)->required();
        cli.add_flag("--all", all, "Every country's price, not only the top markets'.");
        regions.add(cli, "Only these regions, separated by commas: countries (se,no), eu, eur or Apple's regions "
                         "(europe), mixed as you like (us,eu).");
        target.add(cli);
        options.add(cli);
        checkProductId(cli, productId);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The region list becomes the query, so the server returns only those countries when
        // regions are given.
        const auto answer = client.get<IntroOfferList>(AvailabilityPaths::introOffers(appId, productId),
                                                       StoreCountry::query(regions.regions()));
        // The sort uses each offer's country, and the same sorted list feeds both the rows and the
        // text.
        const auto offers =
            TopMarkets::sorted(answer.value.offers, [](const IntroOffer& offer) { return offer.country(); });

        // Rows are checked before JSON, so a row format wins whenever `options.rows()` is true.
        if (options.rows()) {
            // Every offer, whatever --all says.
            Table table{{"Country", "Offer", "Duration", "Periods", "Price", "Full Price", "Discount", "Currency", "From",
                         "Until"},
                        {}};
            // Each missing optional field becomes an empty cell, and the periods are written as a
            // number only when present. Every row therefore keeps ten columns to match the header.
            for (const auto& offer : offers)
                table.rows.push_back({Format::storefrontCode(offer.country()), offer.mode.value_or(""),
                                      offer.duration.value_or(""),
                                      offer.periods ? std::to_string(*offer.periods) : std::string(),
                                      offer.customerPrice.value_or(""), offer.fullPrice.value_or(""),
                                      Format::discount(offer.discount), offer.currency.value_or(""),
                                      offer.start.value_or(""), offer.end.value_or("")});
            options.printRows(table);
            return;
        }
        if (options.json()) {
            // JSON prints the response body as received, with an empty set of next suggestions.
            printLine(Format::json(answer.body, Next()));
            return;
        }
        // Typing any regions counts like `--all` here. For example, `--regions se` shows each
        // returned country rather than only the top markets.
        for (const auto& line :
             Format::introOffers(offers, all || regions.typed.has_value(), productId, TextStyle::current()))
            printLine(line);
    }
};

void add(CLI::App& family) {
    auto list = std::make_shared<List>();
    CLI::App* node = addCommand(family, "list",
                                "A subscription's introductory offers: each offer's terms and days, and its price "
                                "and saving in the top markets.",
                                list);
    list->add(*node);
    node->footer("Countries with the same offer are listed together, each with its price and what that takes off the "
                 "full price there (pay as you go a period against a period; pay up front against as long at the "
                 "full price). --all lists every country; --output json, csv and md always do, with the full price.");
}

} // namespace morvu::commands::introoffers::list
