/*
 * Adds `prices daroro`, and a hidden twin named `parity`, which suggest each storefront's
 * subscription price from a price index. `add` binds `DaroroOptions` and `LandingOptions` through
 * the two `addOptions` overloads, each with its own post-parse refusal. `run` resolves the app and
 * the repository root, sends the asked values with the file's landing as a query, and gets one
 * answer per storefront. Depending on the flags, it may write that answer into the pricing file,
 * print it as rows, JSON or text, report what was written, and fail under `--check`.
 */
#include "morvu/Commands/Prices/Daroro.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Prices/DaroroCheckText.h"
#include "MorvuCLI/Prices/DaroroNext.h"
#include "MorvuCLI/Prices/PricesPaths.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreRefusal.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::prices::daroro {

namespace daroroCommand_detail {

// "%.4f" without the user's locale; empty for no value.
std::string fourPlaces(const std::optional<double>& value) {
    // An absent value gives an empty cell rather than "0.0000".
    if (!value) return "";
    // 400 bytes is enough: the largest double written in fixed form with four places is about 315
    // characters.
    char buffer[400];
    // `to_chars` ignores the locale, so 1.2 becomes "1.2000" even where the decimal mark is a
    // comma. A failed conversion gives an empty string.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, 4);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Builds one row per storefront across ten columns. The storefront code is uppercased, and missing
// values become empty cells.
Table rows(const DaroroAnswer& answer) {
    Table table{{"Storefront", "Currency", "Price", "Apple's Match", "Multiplier", "Zone", "Target", "Change",
                 "Confidence", "Why"},
                {}};
    for (const auto& s : answer.storefronts)
        table.rows.push_back({Unicode::asciiUppered(s.storefront), s.currency.value_or(""), CSV::money(s.price),
                              CSV::money(s.match), fourPlaces(s.multiplier), s.zone.value_or(""),
                              CSV::money(s.target), fourPlaces(s.change),
                              s.confidence ? std::to_string(*s.confidence) : "", s.why.value_or("")});
    return table;
}

} // namespace daroroCommand_detail

struct Daroro : Command {
    std::string productId;
    DaroroOptions daroro;
    LandingOptions landing;
    bool write = false;
    bool check = false;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        // The subscription's product ID is a required positional argument. Its format is checked
        // in the validation below.
        cli.add_option("product-id", productId, "The subscription's product ID.")->required();
        addOptions(cli, daroro);
        addOptions(cli, landing);
        cli.add_flag("--write", write,
                     "Write the suggestion into the repo's metadata/pricing.json: each storefront it moves off "
                     "Apple's match, Daroro's earlier entries replaced, your own kept where Daroro leaves the "
                     "storefront at Apple's match.");
        cli.add_flag("--check", check,
                     "Fail (exit 1) while any storefront's price is further off its target than the tolerance, "
                     "listing them. For CI.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            if (auto refused = ProductId::refusal(productId)) throw CLI::ValidationError(*refused);
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The repository root is found from the current directory. Both the landing settings and
        // `--write` use it.
        const std::filesystem::path root = Project::root(std::filesystem::current_path());
        DaroroAsk asked = daroro.asked();
        // The request lands the targets as prices set will: the options over the file's rounding.
        asked.landing = landing.landing(root);
        // The query carries every asked value, including the landing, so the service's targets
        // match what `prices set` will produce.
        const auto answer = client.get<DaroroAnswer>(DaroroPaths::daroro(appId), asked.query(productId));

        std::optional<DaroroWrite> wrote;
        if (write) {
            // With `--write`, only the percentages `usable` returns are stored.
            const auto percentages = morvu::Daroro::usable(answer.value);
            // Only what the command line says of landing is stored; the file's own stays as it is.
            const PriceLanding typed = landing.typed();
            wrote = PricingFile::writeDaroro(root, productId, percentages, answer.value.covered(),
                                             answer.value.record(asked.only),
                                             typed.any() ? std::optional<PriceLanding>(typed) : std::nullopt);
        }
        // Under `--check` the value `usable` returns is discarded. Only the call itself, made
        // before any output, is wanted.
        if (check) (void)morvu::Daroro::usable(answer.value);

        const TextStyle style = TextStyle::current();
        // Output has three forms: rows first, then JSON with the suggested next steps, then text.
        if (options.rows()) {
            options.printRows(daroroCommand_detail::rows(answer.value));
        } else if (options.json()) {
            options.emit(answer.body, "", NextFor::daroro(answer.value, productId, asked, wrote.has_value(), appId));
        } else {
            // Under `--check`, the text lists storefronts against their targets instead of the
            // usual suggestion. `!write` is passed to `lines` so the text can depend on whether
            // the file was written.
            const auto lines = check ? DaroroText::check(answer.value, style)
                                     : DaroroText::lines(answer.value, productId, asked, !write, style);
            for (const auto& line : lines) printLine(line);
        }
        if (wrote) {
            // The `prices set` command for the report is built from a default `DaroroAsk`, not
            // from the options used here.
            const std::string command = DaroroText::priceSet(answer.value, productId, DaroroAsk{}, false);
            // When quiet, the report goes through `options.say` without styling. Otherwise it is
            // printed after a blank line, in the current style.
            const bool quiet = options.quiet();
            if (!quiet) printLine("");
            // With an answer for a program on standard output, the report goes to standard error as plain text.
            for (const auto& line : DaroroText::written(*wrote, productId, answer.value.toMatch(), command,
                                                        quiet ? TextStyle{} : style)) {
                if (quiet)
                    options.say(line);
                else
                    printLine(line);
            }
        }
        // The failure is thrown after all output, so the off-target list is shown before the
        // command exits 1.
        if (check && !answer.value.offTarget().empty())
            throw CLIError(CLIError::Kind::failed, DaroroText::checkRefusal(answer.value, productId, asked));
    }
};

// Registers the index-shaping options on `o`. The refusal added at the end judges them together
// after parsing.
void addOptions(CLI::App& cli, DaroroOptions& o) {
    std::vector<std::string> indexes;
    // Completion for `--index` offers the raw value of each entry in `DaroroIndexes::all`.
    for (auto index : DaroroIndexes::all) indexes.emplace_back(DaroroIndexes::rawValue(index));
    Completion::words(cli.add_option("--index", o.index,
                                     "The index: " + DaroroIndexes::words() +
                                         ". The morvu Global Price Index to start with, the median of the others there.")
                          ->option_text("index"),
                      indexes);
    cli.add_option("--strength", o.strength, "How much of the index to follow, a percentage: 60% to start with.")
        ->option_text("strength");
    cli.add_option("--floor", o.floor, "The lowest share of Apple's match a price goes to: 50% to start with.")
        ->option_text("floor");
    cli.add_option("--cap", o.cap, "The highest share of Apple's match a price goes to: 125% to start with.")
        ->option_text("cap");
    cli.add_option("--tolerance", o.tolerance,
                   "How near Apple's match counts as at it, either way: 15% to start with. --check allows as much "
                   "off a target.")
        ->option_text("tolerance");
    cli.add_flag("--exact", o.exact,
                 "Each storefront's own share of Apple's match, rather than the nearest of the five zones.");
    cli.add_option("--only", o.only, "Only lower prices, or only raise them: lower or raise.")
        ->option_text("lower|raise");
    // CLI11 runs the check before the callback, so `countriesFrom` only ever sees text that
    // `StoreCountry::regions` accepts. A check returns an empty string to accept and the refusal
    // text to reject.
    cli.add_option_function<std::string>(
           "--countries", [&o](const std::string& text) { o.countries = DaroroOptions::countriesFrom(text); },
           "Only these regions, separated by commas: countries (my,in), eu, eur or Apple's regions (asiapacific).")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return StoreCountry::regions(text) ? std::string() : std::string(StoreCountry::regionsRefusal);
            },
            "countries"))
        ->option_text("countries");
    // Options that depend on each other are judged by `DaroroOptions::refusal` once everything is
    // parsed.
    addValidation(cli, [&o] {
        if (auto refusal = o.refusal()) throw CLI::ValidationError(*refusal);
    });
}

// Registers how targets land on Apple's price points, validated together by
// `LandingOptions::refusal` after parsing.
void addOptions(CLI::App& cli, LandingOptions& o) {
    cli.add_option("--round", o.round,
                   "How a percentage lands on Apple's prices: at-least (to start with: a cut at or past the "
                   "percentage, a raise too), at-most or closest.")
        ->option_text("at-least|at-most|closest");
    cli.add_flag("--nice", o.nice,
                 "Each percentage's or steps' price the nearest nice one of Apple's within 5%, as a customer reads "
                 "it: $4.99 or $4.49 near $5, 59 kr, \u20B9499.");
    cli.add_option("--nice-within", o.niceWithin,
                   "How far a nice price may be from where the percentage or steps put it: 1% to 15%. With it, "
                   "--nice.")
        ->option_text("percent");
    cli.add_option("--nice-ending", o.niceEnding,
                   "Between two nice prices that read the same ($4.99 and $5.00), which to prefer: 99 (to start "
                   "with) or 00. A preference, never a rule.")
        ->option_text("99|00");
    addValidation(cli, [&o] {
        if (auto refusal = o.refusal()) throw CLI::ValidationError(*refusal);
    });
}

void add(CLI::App& prices) {
    // The texts suggest "prices parity …": the same command under a word the help leaves out.
    for (const std::string word : {"daroro", "parity"}) {
        auto command = std::make_shared<Daroro>();
        CLI::App* node = addCommand(prices, word,
                                    "Purchasing Power Pricing (PPP): a subscription's prices by what each market can "
                                    "pay, against the morvu Global Price Index of what each country really pays for "
                                    "subscriptions.",
                                    command);
        command->add(*node);
        // An empty group hides `parity` from help while leaving it runnable.
        if (word == "parity") node->group("");
        node->footer(
            "Purchasing Power Pricing, also called PPP or regional pricing. Each storefront's price is a share of Apple's "
            "match of the US price (the price App Store Connect calculates there from the US price, its equalized "
            "price). The share is the index there (the morvu Global Price Index of what each country really pays for "
            "subscriptions, the median of Spotify, Netflix, Creator Studio, Duolingo, Strava, Todoist and App Store "
            "peers, else estimated from World Bank figures; or one of them alone with --index), followed as far as "
            "--strength, held between --floor and --cap, kept at Apple's match within --tolerance, and put in the "
            "nearest of five zones (A 115%, B Apple's match, C 80%, D 65%, E 50%) unless --exact. A raise comes only "
            "where more of the subscription's trials pay than at home. The output shows each storefront that would "
            "move, from its price now to its target, with how sure the index is there, and what the service sees in "
            "your trials and prices. --write keeps each storefront's percentage off Apple's match in metadata/pricing.json, which prices "
            "set --product sends. --check fails (exit 1) while a price is further off its target than the tolerance. "
            "--round and --nice land each target on Apple's prices as prices set will, the pricing file's "
            "\"rounding\" under them.");
    }
}

} // namespace morvu::commands::prices::daroro
