/*
 * Adds the `generate` subcommand, which makes an offer's codes in one of two ways. With `--code`,
 * it makes one custom code in a single POST. Otherwise it requests a batch of one-time codes,
 * reads the new batch's ID from the answer, and then either waits and writes the batch to `--file`
 * via `OfferDownload::waiting` or prints a suggested `download` command. Parsed values live in
 * `typed`, which builds both the refusal check and the request body. The output path is checked
 * before any request.
 */
#include "morvu/Commands/OfferCodes/Generate.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/OfferDownload.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/OfferRequests.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PrivateFile.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/OfferCodes/OfferTarget.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::offercodes::generate {

struct Generate : Command {
    OfferTarget offer;
    OfferGenerate typed;
    bool force = false;
    ChangeOptions options;

    void add(CLI::App& cli) {
        offer.add(cli);
        cli.add_option("--count", typed.count,
                       "How many codes in a batch, or with --code how many times it can be redeemed, up to 25,000.")
            ->required()
            ->option_text("<n>");
        cli.add_option("--code", typed.code,
                       "A custom code: letters and digits, up to 64. A batch of one-time use codes when left out.")
            ->option_text("<code>");
        cli.add_option("--expires", typed.expires,
                       "The date they stop working, as 2026-12-31: a batch's within 180 days, the 180th day when not "
                       "provided; a custom code's any day, none when not provided.")
            ->option_text("<day>");
        cli.add_flag("--sandbox", typed.sandbox, "A batch of sandbox codes, for testing: never redeemable on the App Store.");
        cli.add_flag("--wait", typed.wait, "Wait for Apple to make the batch, up to an hour, then write it to --file.");
        Completion::files(cli.add_option("--file", typed.file, "With --wait, the file to write the batch's codes to, as Apple's CSV.")
            ->option_text("<file.csv>"), {"csv"});
        cli.add_flag("--force", force, "Write over a file that's already there.");
        options.add(cli);
        // The refusal is given the current time, so date rules such as `--expires` are judged
        // against today.
        addValidation(cli, [this] {
            if (auto refused = typed.refusal(Clock::now())) throw CLI::ValidationError(*refused);
        });
    }

    void run() override {
        // A taken path fails before anything is asked of the service, so nothing is made for nothing.
        if (typed.file) PrivateFile::checkFree(*typed.file, force);
        const auto client = Client::signedIn();
        // `true` prefers the offer that is on when several share the name given.
        const auto resolved = offer.resolve(client, true);
        // The offer's name as shown to people; the suggested command quotes it as typed.
        const std::string label = Unicode::onOneLine(resolved.offer.shownName());
        // The body is built from the clock at run time, not from the time the command line was
        // parsed.
        const auto body = typed.body(Clock::now());

        Change change;
        change.method = "POST";
        change.body = body.encode();
        // A custom code has no batch to wait for or download, so this branch sends its POST and
        // returns.
        if (typed.code) {
            change.path = OfferPaths::custom(resolved.path);
            // `Format::count` picks the singular or plural noun, for example "1 time" against "25
            // times".
            change.done = "\u2713 Made " + *typed.code + " for " + label + ", redeemable " +
                          Format::count(typed.count, "time", "times") + ".\n" +
                          TextStyle::current().dim("Apple can take up to an hour to make it work.");
            options.change(client, change);
            return;
        }

        change.path = OfferPaths::batches(resolved.path);
        change.done = "\u2713 Asked Apple for " + Format::count(typed.count, "code", "codes") + " for " + label +
                      (typed.sandbox ? " in the sandbox." : ".");
        // With `--wait` a download follows the request, so the change is flagged last only when
        // there is no wait.
        change.last = !typed.wait;
        const auto answer = options.change(client, change);
        // A dry run makes no batch, so there is no ID to wait on.
        if (options.dryRun) return;

        std::optional<std::string> batchId;
        // The batch has already been requested, so an answer that can't be decoded only drops the
        // wait and the hint.
        try {
            const auto applied = Client::decode<Applied<Made>>(answer.body);
            if (applied.result) batchId = applied.result->id;
        } catch (const std::exception&) {
            // Made, but the answer doesn't say which batch: nothing to wait for or hint at.
        }
        if (!batchId) return;

        // The command names the offer as people know it, except by an empty name, which every other
        // unnamed offer shares, or by one no shell word can hold: then by its ID, which --offer
        // always finds.
        const StoreOffer& made = resolved.offer;
        // This chooses how the suggested command names the offer. A named offer such as "Spring
        // Sale" goes by its name, quoted by `shellWord`. An empty or missing name, or one
        // `Next::canName` rejects, goes by `offerId` instead.
        const bool byName = made.name && !made.name->empty() && Next::canName(*made.name);
        const std::string& named = byName ? *made.name : made.offerId;
        // The hint uses the product ID as typed and a fixed file name, `codes.csv`.
        const std::string later = "morvu offer-codes download " + offer.productId + " --offer " +
                                  Format::shellWord(named) + " --file codes.csv";
        if (typed.wait) {
            // `waiting` gets the batch path, the file, `force` and the later command, so it can
            // write the codes itself or fall back to suggesting that command.
            OfferDownload::waiting(client, OfferPaths::batch(resolved.path, *batchId), *typed.file, force, later,
                                   options);
            return;
        }
        const TextStyle style = TextStyle::current();
        // Without `--wait`, the user is told how long Apple may take and given the download
        // command to run later.
        options.say(StoreText::dim("Apple makes them over a while, up to an hour.", style) + "\n" +
                    StoreText::hint("Next", later, style));
    }
};

Subcommand add(CLI::App& family) {
    auto generate = std::make_shared<Generate>();
    CLI::App* node = addCommand(
        family, "generate",
        "Make an offer's codes: a batch of one-time use codes, or with --code a custom code of your own.", generate);
    generate->add(*node);
    // The footer's limits are help text only. None of these numbers is checked in this code.
    node->footer("A batch is 500 to 25,000 codes, or 10 to 10,000 in the sandbox, each redeemed once, which Apple "
                 "makes over a while, up to an hour: morvu offer-codes download writes them to a file once it has, or "
                 "--wait --file waits and writes them in one. A batch works until the latest day Apple allows, 180 "
                 "days on, unless --expires says sooner. A custom code, as LAUNCH50, is redeemable --count times.");
    return {node, generate};
}

} // namespace morvu::commands::offercodes::generate
