/*
 * Compares the flag keys an app's Swift code reads with the flags the service holds for that app,
 * and prints the comparison as rows, JSON or styled text. Check resolves the app, picks the
 * folder, scans it with FlagScan and fetches the flag list. It then hands both to FlagCheck, whose
 * one result feeds every output form. When any key the code reads is missing from the service, it
 * flushes the report and throws a failure, so the exit code tells a script that keys are missing.
 */
#include "morvu/Commands/Kit/FlagsCheck.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/FlagCheck.h"
#include "MorvuCLI/Kit/FlagCheckText.h"
#include "MorvuCLI/Kit/FlagScan.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::check {

namespace fs = std::filesystem;

struct Check : Command {
    std::optional<std::string> path;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        Completion::folders(cli.add_option("--path", path, "The folder whose Swift code is read: the repo's root to start with.")
            ->option_text("<path>"));
        target.add(cli);
        options.add(cli);
    }

    // The folder to read: --path from the current folder, else the repository's root around it.
    fs::path folder() const {
        const fs::path current = fs::current_path();
        // With no --path, the scan starts at the project's root, found from the current folder.
        if (!path) return Project::root(current);
        // A relative --path is taken from the current folder. An absolute one replaces it, because
        // std::filesystem's operator/ returns the right side when that side is absolute.
        fs::path joined = (current / *path).lexically_normal();
        // Normalizing keeps a trailing separator as an empty filename: "Sources/" becomes
        // "<cwd>/Sources/", and this step turns it into "<cwd>/Sources". The has_relative_path
        // check keeps a bare root such as "/" from being cut.
        if (joined.has_relative_path() && !joined.has_filename()) joined = joined.parent_path();
        return joined;
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const fs::path scanned = folder();
        const auto reads = FlagScan::reads(scanned);
        const auto list = client.get<FlagList>(KitPaths::flags(appId));
        const auto check = FlagCheck::of(reads, list.value);

        // Rows are checked before JSON, so rows win if both are asked for.
        if (options.rows())
            options.printRows(check.table());
        else if (options.json())
            printLine(JsonText::pretty(check.report()));
        else
            for (const auto& line : MorvuKitText::flagsCheck(check.reads, check.flags, check.missing, check.unread,
                                                             scanned.string(), TextStyle::current()))
                printLine(line);

        if (check.missing.empty()) return;
        // The whole report is out before the failure line.
        finishOutput();
        // The count of missing keys goes into the failure text. This throw comes only after
        // finishOutput, so the report is complete before the error.
        throw CLIError(CLIError::Kind::failed,
                       MorvuKitText::flagsToMake(static_cast<std::int64_t>(check.missing.size())));
    }
};

Subcommand add(CLI::App& flags) {
    auto check = std::make_shared<Check>();
    CLI::App* node = addCommand(flags, "check",
                                "Find flag keys the code reads that morvu doesn't have; exit 1 if there are any.", check);
    check->add(*node);
    return {node, check};
}

} // namespace morvu::commands::kit::flags::check
