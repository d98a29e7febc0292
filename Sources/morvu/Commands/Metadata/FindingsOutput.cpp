/*
 * Sorts the findings once, derives the pass-or-fail outcome and the closing line from that sorted
 * list, and prints them in the format the options choose. Only after printing does it throw any
 * failure, so a failing check still shows its full report.
 */
#include "morvu/Commands/Metadata/FindingsOutput.h"

#include <cstdio>
#include <utility>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Release/FindingsReport.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::metadata {

void report(std::vector<Finding> findings, const TableOptions& options, bool strict, std::string_view ready,
            const std::optional<std::string>& hint, const std::map<std::string, std::string>& next) {
    findings = FindingsReport::ordered(std::move(findings));
    const auto failure = FindingsReport::failure(findings, strict);
    const auto summary = Findings::summary(findings, ready, strict);

    if (options.json()) {
        // The failure is known before printing, so the JSON of a failing check carries an empty
        // Next instead of the given commands.
        printLine(Format::json(FindingsReport::document(findings), failure ? Next() : Next(next)));
    } else if (options.rows()) {
        options.printRows(Findings::table(findings));
        if (summary) options.say(*summary);
    } else {
        const auto& style = TextStyle::current();
        for (const auto& finding : findings) printLine(style.line(FindingsReport::line(finding)));
        if (summary) printLine(style.line(*summary + (hint ? Next::hint("\nNext: ", *hint) : "")));
    }
    // Flushed before the throw so the whole report is written out before the error is handled.
    std::fflush(stdout);
    if (failure) throw *failure;
}

} // namespace morvu::commands::metadata
