/*
 * Writes the flag check report for people. A summary line comes first, then a finding for each
 * missing read and each unread key, closed by a hint or a success line. `flagsToMake` gives the
 * line the check fails with.
 */
#include "MorvuCLI/Kit/FlagCheckText.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu::MorvuKitText {

std::vector<std::string> flagsCheck(std::int64_t reads, std::int64_t flags, const std::vector<FlagRead>& missing,
                                    const std::vector<std::string>& unread, const std::string& folder,
                                    const TextStyle& style) {
    // Keys, files and folders stand inside a line: a line break or a tab shows as a space.
    auto shown = [](std::string_view text) { return Unicode::onOneLine(text); };
    std::vector<std::string> lines;
    // With no reads at all, the summary names the scanned folder instead of giving counts.
    if (reads == 0)
        lines.push_back("The code under " + shown(folder) + " reads no flags through MorvuFlags.");
    else
        lines.push_back("The code reads " + Format::count(reads, "flag", "flags") + "; morvu has " +
                        Format::number(flags) + ".");

    std::vector<std::string> findings;
    for (const auto& read : missing)
        findings.push_back("\u2717 " + shown(read.key) + " is read in " + shown(read.file) + ":" +
                           std::to_string(read.line) + " but isn't in morvu.");
    for (const auto& key : unread) findings.push_back("\u00B7 " + shown(key) + " is in morvu but never read in this code.");
    // One missing key gets a ready-made command; several get a template with <key>; none missing
    // with some reads gives the success line; no reads and nothing missing add no closing line.
    if (missing.size() == 1) {
        // a key no shell word can hold gets no hint
        const std::string create = Next::words("kit flags create", {missing.front().key});
        if (Next::canName(create)) findings.push_back("Next: morvu " + create + ", with --type for text, a number or JSON.");
    } else if (missing.size() > 1)
        findings.push_back("Next: morvu kit flags create <key> for each, with --type for text, a number or JSON.");
    else if (reads > 0)
        findings.push_back("\u2713 Every flag the code reads is in morvu.");

    // With nothing to report, the empty line is left out too, so the output is the summary alone.
    if (findings.empty()) return lines;
    lines.emplace_back();
    // Each finding goes through `style.line` before it is added.
    for (const auto& finding : findings) lines.push_back(style.line(finding));
    return lines;
}

std::string flagsToMake(std::int64_t count) { return "\u2717 " + Format::count(count, "flag", "flags") + " to make."; }

} // namespace morvu::MorvuKitText
