// morvu payouts: Apple's payouts month by month, for all of the account's apps at once.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Sales/MoneyRows.h"
#include "MorvuCLI/Sales/MoneyText.h"
#include "MorvuCLI/Sales/Payouts.h"
#include "MorvuCLI/Sales/SalesPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::payouts {

// Reads the team's payouts and prints them as rows, as JSON or as text; `--currency` is its only
// filter.
struct PayoutsCommand : Command {
    std::optional<std::string> currency;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

void PayoutsCommand::add(CLI::App& cli) {
    cli.add_option("--currency", currency, "The currency, as ISO's code: USD, EUR, SEK\u2026")
        ->option_text("<currency>");
    options.add(cli);
}

void PayoutsCommand::run() {
    Query query;
    // The code is upper-cased before it goes in the query, so `--currency sek` asks for SEK;
    // without the option the query stays empty.
    if (currency) query.push_back({"currency", Unicode::asciiUppered(*currency)});
    const auto client = Client::signedIn();
    const auto answer = client.get<Payouts>(SalesPaths::payouts(), query);
    const auto& payouts = answer.value;

    // Rows win over JSON when both are asked for; text is drawn only when there is at least one
    // month.
    if (options.rows()) {
        options.printRows(MoneyRows::payouts(payouts));
    } else if (options.json()) {
        // JSON is printed from the response body, not from the parsed Payouts value.
        printLine(Format::json(answer.body, Next{}));
    } else if (!payouts.months.empty()) {
        for (const auto& line : MoneyText::payouts(payouts, TextStyle::current(), Clock::now())) printLine(line);
    }
    // This runs after whichever mode printed, so rows or JSON with no months are followed by the
    // no-payouts note too.
    if (payouts.months.empty()) options.say(MoneyText::noPayouts);
}

void add(CLI::App& root) {
    auto command = std::make_shared<PayoutsCommand>();
    CLI::App* node = addCommand(root, "payouts",
                                "Apple's payouts: those paid, and the next ones with their expected date and amount, "
                                "estimated until Apple's report is out.",
                                command);
    node->footer("Apple pays a team for all of its apps at once, not app by app, so only a sign-in that covers every "
                 "app can read payouts.");
    command->add(*node);
}

} // namespace morvu::commands::payouts
