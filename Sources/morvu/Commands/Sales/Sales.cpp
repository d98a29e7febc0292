// morvu sales: one app's downloads and proceeds over the last days Apple's reports are complete for.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Sales/MoneyRows.h"
#include "MorvuCLI/Sales/MoneyText.h"
#include "MorvuCLI/Sales/Sales.h"
#include "MorvuCLI/Sales/SalesPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::sales {

// The period the service may be asked for, in days.
constexpr std::int64_t fewestDays = 1;
constexpr std::int64_t mostDays = 365;

// One app's downloads and proceeds over `days` days, optionally in one currency and summed over
// chosen regions; `all` reaches only the text output.
struct Sales : Command {
    AppOption target;
    std::int64_t days = 30;
    std::optional<std::string> currency;
    RegionsOption regions;
    bool all = false;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

void Sales::add(CLI::App& cli) {
    target.add(cli);
    cli.add_option("--days", days, "How many days, to the last one Apple's reports are complete for.")
        ->option_text("<days>");
    cli.add_option("--currency", currency, "The currency for proceeds, as ISO's code: USD, EUR, SEK\u2026")
        ->option_text("<currency>");
    regions.add(cli, "Only these regions' sales, added up, separated by commas: countries (se,no), eu, eur or Apple's "
                     "regions (europe), mixed as you like (us,eu).");
    cli.add_flag("--all", all, "Every country's downloads and proceeds, not only the 5 with the most downloads.");
    options.add(cli);
    // Runs at parse time, so a `--days 0` or `--days 400` is refused before any sign-in or
    // request; the default of 30 lies inside the range.
    addValidation(cli, [this] {
        if (days < fewestDays || days > mostDays) throw CLI::ValidationError("--days is from 1 to 365.");
    });
}

void Sales::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto chosen = regions.regions();
    // `days` always goes in the query. The currency is upper-cased, so `eur` asks for EUR, and
    // each chosen region adds the parameters that StoreCountry::query makes for it.
    Query query{{"days", std::to_string(days)}};
    if (currency) query.push_back({"currency", Unicode::asciiUppered(*currency)});
    for (auto& item : StoreCountry::query(chosen)) query.push_back(std::move(item));
    const auto answer = client.get<AppSales>(SalesPaths::sales(appId), query);

    if (options.rows()) {
        options.printRows(MoneyRows::sales(answer.value));
    } else if (options.json()) {
        printLine(Format::json(answer.body, Next{}));
    } else {
        // Beside the response, the text form is also given the requested days, the chosen regions
        // and `all`, which the service's answer doesn't carry.
        for (const auto& line : MoneyText::sales(answer.value, days, chosen, all, TextStyle::current(), Clock::now()))
            printLine(line);
    }
    // Whatever the answer left out is noted after any mode, rows and JSON included.
    if (auto note = MoneyText::leftOut(answer.value)) options.say(*note);
}

void add(CLI::App& root) {
    auto command = std::make_shared<Sales>();
    CLI::App* node = addCommand(root, "sales",
                                "An app's downloads and proceeds by day, as Apple's reports count them: UTC days, or "
                                "Pacific Time while its Analytics reports aren't in.",
                                command);
    node->footer("Proceeds are Apple's estimate, after its commission and taxes, in the currency asked for.");
    command->add(*node);
}

} // namespace morvu::commands::sales
