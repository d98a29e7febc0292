/*
 * Lists where the app or a product is on sale. add binds the target and output options, and run
 * fetches StoreAvailability from the resolved target's path. The result is printed as a country
 * table, as the raw JSON body, or as human lines. The add at the end returns the node together
 * with the same shared List, so the family can also run it as its default.
 */
#include "morvu/Commands/Availability/List.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "MorvuCLI/Availability/Availability.h"
#include "MorvuCLI/Availability/AvailabilityText.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::availability::list {

void List::add(CLI::App& cli) {
    of.add(cli);
    options.add(cli);
}

void List::run() {
    const auto client = Client::signedIn();
    const auto where = of.resolve(client);
    const auto answer = client.get<StoreAvailability>(where.path);

    if (options.rows()) {
        // Two columns: one row per country, with "yes" rows added first and then "no" rows.
        Table table{{"Country", "On Sale"}, {}};
        for (const auto& code : answer.value.countries) table.rows.push_back({Format::storefrontCode(code), "yes"});
        // notOnSale is optional; when it is absent, the table holds only the on-sale countries.
        if (answer.value.notOnSale)
            for (const auto& code : *answer.value.notOnSale)
                table.rows.push_back({Format::storefrontCode(code), "no"});
        // By country; a code in both lists keeps its "yes" first.
        std::stable_sort(table.rows.begin(), table.rows.end(),
                         [](const auto& a, const auto& b) { return a.front() < b.front(); });
        options.printRows(table);
        return;
    }
    if (options.json()) {
        // Prints the service's JSON body exactly as it came back, not a re-encoding of the parsed
        // value.
        printLine(Format::json(answer.body, Next()));
        return;
    }
    for (const auto& line : Format::availability(answer.value, TextStyle::current())) printLine(line);
}

// Takes the List already made in Availability.cpp, so `availability` on its own and `availability
// list` share one object and its options.
Subcommand add(CLI::App& family, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(family, "list",
                                "Where it's on sale now, and whether Apple puts it on sale in countries it opens.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::availability::list
