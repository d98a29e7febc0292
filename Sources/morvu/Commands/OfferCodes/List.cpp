/*
 * Implements `list`, which shows a product's offer codes and is also what `offer-codes <product
 * ID>` runs. `List::add` registers the product ID, app and table options. Its validation is
 * skipped on the family node when a subcommand was named. `run` fetches the offer list once and
 * prints it in one of three forms: rows built by `offerlist_detail::rows`, the raw JSON body, or
 * formatted text.
 */
#include "morvu/Commands/OfferCodes/List.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/OfferText.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/OfferCodes/OfferTarget.h"

namespace morvu::commands::offercodes::list {
namespace offerlist_detail {

// Renders a flag as the words shown in the table's yes/no columns.
std::string yesNo(bool value) { return value ? "yes" : "no"; }

// One row per batch or custom code, each repeating its offer's cells; an offer without codes
// gives one row with the code cells empty.
Table rows(const OfferList& list) {
    // The table has 14 columns: six describing the offer, seven describing one batch or custom
    // code, and the offer ID last.
    Table table{{"Offer", "Offer Active", "Mode", "Duration", "Periods", "For", "Codes ID", "Custom Code", "Count",
                 "Expires", "Codes Active", "Sandbox", "Created", "Offer ID"},
                {}};
    for (const auto& offer : list.offers) {
        const std::vector<std::string> about{
            offer.shownName(),
            yesNo(offer.active),
            offer.mode.value_or(""),
            offer.duration.value_or(""),
            offer.periods ? std::to_string(*offer.periods) : "",
            Format::joined(offer.eligibilities, ", "),
        };
        // Each row copies the offer's six cells, appends the seven code cells and ends with the
        // offer ID, so every row matches the 14 headers.
        auto row = [&](std::vector<std::string> codes) {
            std::vector<std::string> cells = about;
            cells.insert(cells.end(), codes.begin(), codes.end());
            cells.push_back(offer.offerId);
            table.rows.push_back(std::move(cells));
        };
        // Seven empty cells fill the code columns, so an offer with no codes still appears once.
        if (offer.codes.empty()) row({"", "", "", "", "", "", ""});
        // Offers with codes get one row per entry, and their offer cells repeat on each row.
        for (const auto& codes : offer.codes)
            row({codes.id, codes.code.value_or(""), codes.count ? std::to_string(*codes.count) : "",
                 codes.expires.value_or(""), yesNo(codes.active), yesNo(codes.sandbox), codes.created.value_or("")});
    }
    return table;
}

} // namespace offerlist_detail

void List::add(CLI::App& cli) {
    addProductId(cli, productId, true);
    target.add(cli);
    // The family's own node asks the parser for none of it: there the argument is needed only when
    // no subcommand was named.
    addValidation(cli, [this, &cli] {
        // On the family node this check runs even when a subcommand was chosen, so it returns
        // early then. Otherwise a product ID would be demanded for commands that take their own.
        if (!cli.get_subcommands().empty()) return;
        // An empty ID is refused here with a usage hint, because the family node doesn't mark the
        // argument required.
        if (productId.empty()) throw CLI::ValidationError("product-id is required: morvu offer-codes list <product ID>.");
        // A non-empty ID is then checked for format by `ProductId::refusal`.
        checkProductIdOption(productId);
    });
    options.add(cli);
}

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    // A single GET supplies both the decoded offers and the raw body.
    const auto answer = client.get<OfferList>(OfferPaths::offers(appId, productId));
    // Row output takes precedence over JSON, and JSON over text.
    if (options.rows()) {
        options.printRows(offerlist_detail::rows(answer.value));
        return;
    }
    if (options.json()) {
        // JSON output prints the service's body itself rather than re-encoding the decoded list.
        printLine(Format::json(answer.body, Next()));
        return;
    }
    for (const auto& line : Format::offers(answer.value, productId, TextStyle::current())) printLine(line);
}

// The caller passes in the `List`, so the same instance also serves the family's default command.
Subcommand add(CLI::App& family, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(
        family, "list", "An in-app purchase's or a subscription's offer codes, each with its batches of codes and custom codes.",
        list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::offercodes::list
