/*
 * Builds the release check's findings that come from morvu's own service: the version's What's New
 * page, flag keys the code reads that the service lacks, and the current App Review time. Each
 * function reads only its arguments and returns its findings. Words from the repository or the
 * service go through Format::shown in sentences, and through shellWord or Next::words in commands.
 */
#include "MorvuCLI/Release/WhatsNewRules.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"

namespace morvu::ReleaseCheck {
namespace whatsnewrules_detail {

Finding warning(std::string rule, std::string message) {
    return Finding{Finding::Level::warning, std::move(rule), std::nullopt, std::move(message)};
}

// Words that come from the repository or the service go into commands to paste quoted, and into
// sentences without control characters; a command that can't be pasted is left out of the
// sentence (Next::hint).
std::string word(std::string_view text) { return Format::shellWord(text); }

} // namespace whatsnewrules_detail

using namespace whatsnewrules_detail;

std::vector<Finding> whatsNew(const std::vector<WhatsNewPage>& pages, std::string_view version,
                              std::string_view platform, const std::optional<std::string>& repoPage) {
    // Built lazily because it dereferences repoPage. It is called only after repoPage is checked
    // to hold a value.
    auto notUploaded = [&] {
        const std::string upload = Next::words("kit whats-new upload", {*repoPage}, "--version " + word(version));
        return warning("whatsnew", Format::shown(*repoPage) + " isn't uploaded to morvu" +
                                       Next::hint(": morvu ", upload) + ".");
    };
    bool any = false;
    const WhatsNewPage* page = nullptr;
    // Only this platform's pages count. `any` records that the platform has a page at all, and the
    // scan stops at the first page whose version matches exactly.
    for (const auto& p : pages) {
        if (p.platform != platform) continue;
        any = true;
        if (p.version == version) {
            page = &p;
            break;
        }
    }
    // The platform has no pages at all. Warn only when the repository has a page to upload;
    // otherwise say nothing.
    if (!any) {
        if (repoPage) return {notUploaded()};
        return {};
    }
    if (page) {
        // Only a status of exactly "draft" warns; a matching page with any other status passes.
        if (page->status == "draft")
            return {warning("whatsnew", "The " + Format::shown(version) + " What's New page is a draft, so no one sees it" +
                                            Next::hint(": morvu ", Next::words("kit whats-new publish", {version})) +
                                            ".")};
        return {};
    }
    // Earlier pages exist but not this version's: the upload hint when the repository has a page,
    // otherwise a warning about the gap.
    if (repoPage) return {notUploaded()};
    return {warning("whatsnew",
                    "No What's New page for " + Format::shown(version) + ", though earlier versions had one.")};
}

std::vector<Finding> flags(const std::vector<FlagRead>& missing) {
    std::vector<Finding> out;
    out.reserve(missing.size());
    for (const auto& read : missing)
        out.push_back(Finding{Finding::Level::error, "flags", std::nullopt,
                              "The code reads the flag " + Format::shown(read.key) + " (" + Format::shown(read.file) +
                                  ":" + std::to_string(read.line) + "), which morvu doesn't have" +
                                  Next::hint(": morvu ", Next::words("kit flags create", {read.key})) + "."});
    return out;
}

std::vector<Finding> reviewTime(const std::vector<PlatformReviewTimes>& times, std::string_view platform) {
    // Only the first entry for the platform is used, and the sentence quotes its median total
    // time.
    auto entry = std::find_if(times.begin(), times.end(), [&](const auto& t) { return t.platform == platform; });
    if (entry == times.end()) return {};
    // Format::minutes reads a span in one unit of days, hours or minutes, never under one minute.
    return {Finding{Finding::Level::note, "reviewtime", std::nullopt,
                    "App Review on " + Format::platform(platform) + " takes about " + Format::minutes(entry->total.median) +
                        " now (" + Format::shown(entry->speed) + ")."}};
}

} // namespace morvu::ReleaseCheck
