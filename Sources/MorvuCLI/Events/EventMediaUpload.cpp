/*
 * Takes a user's image or video for an event's card or details page through `examine`, `hash`,
 * `plan`, `upload` and `show`. `examine` checks the extension, reads the file's measurements and
 * tests it against the app's display catalog, keeping the display groups that take it. The
 * service's plan decides whether parts go to Apple and which asset ID the placement body carries.
 * The remaining methods build the lines the command prints. All of them read the one `file`,
 * `kind` and `groups` that `examine` fills.
 */
#include "MorvuCLI/Events/EventMediaUpload.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetsPaths.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Service/PartUploader.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {
namespace {

// A leading "~" or "~/" is the home folder; "~user" and anything else stay as typed.
std::filesystem::path expanded(std::string_view typed) {
    // "~/card.png" with HOME set to "/Users/a" gives "/Users/a/card.png"; a lone "~" gives the
    // home folder itself.
    if (typed == "~" || typed.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home && *home) return std::filesystem::path(home) / std::string(typed.substr(typed.size() > 1 ? 2 : 1));
    }
    // An unset or empty HOME leaves the typed text unchanged, "~" included.
    return std::filesystem::path(std::string(typed));
}

std::string sorted(std::set<std::string> phrases) {
    // The set sorts the phrases and drops duplicates, so a problem that several displays report is
    // named once.
    return Format::list(std::vector<std::string>(phrases.begin(), phrases.end()), false);
}

} // namespace

std::string_view EventMediaUpload::wire(Kind kind) { return kind == Kind::card ? "eventcard" : "eventdetails"; }

std::string_view EventMediaUpload::word(Kind kind) { return kind == Kind::card ? "card" : "details page"; }

EventMediaUpload EventMediaUpload::examine(const Client& client, std::int64_t appId, std::string_view typed, Kind kind,
                                           const std::optional<std::string>& frame, const VideoProbe::Probe& probe) {
    const std::filesystem::path url = expanded(typed);
    // Only the extension is checked here, so a wrong kind is refused before the file is opened.
    if (!AssetKinds::isVideo(url) && !AssetKinds::isImage(url))
        throw CLIError(CLIError::Kind::usage, std::string(typed) +
                                                  " is neither an image (PNG, JPEG) nor a video (.mov, .mp4, .m4v), which an event's " +
                                                  std::string(word(kind)) + " takes.");
    EventMediaUpload upload;
    upload.kind = kind;
    upload.file = AssetFile::read(url, probe);
    upload.file.frame = frame;

    // The catalog is requested only after the file has been read and measured.
    const auto catalog = assetCatalog(client, appId);
    const auto displays = catalog.value.displays(wire(kind));
    if (displays.empty())
        throw CLIError(CLIError::Kind::failed, "Apple's asset catalog has no sizes for an event's " + std::string(word(kind)) +
                                                   " yet, so morvu can't place one.");
    std::set<std::string> problems;
    for (const auto& display : displays) {
        // No answer skips the display; an empty list means the display takes the file; a non-empty
        // list holds the reasons it doesn't.
        auto found = display.problems(upload.file, false); // event media are never turned to fit
        if (!found) continue;
        if (found->empty())
            upload.groups.push_back(display.group);
        else
            problems.insert(found->begin(), found->end());
    }
    // One display that takes the file is enough; problems that other displays reported are
    // dropped.
    if (!upload.groups.empty()) return upload;
    // Problems are reported only when no display took the file.
    if (!problems.empty()) throw CLIError(CLIError::Kind::usage, upload.file.name + " " + sorted(problems) + ".");
    // No display took the file and none named a problem, so the message compares the file's size
    // with the sizes listed for its medium, video or image.
    std::set<std::string> sizes;
    for (const auto& display : displays) {
        if (upload.file.isVideo)
            for (const auto& spec : display.videos) sizes.insert(spec.dimensions.text());
        else
            for (const auto& spec : display.images) sizes.insert(spec.dimensions.text());
    }
    throw CLIError(CLIError::Kind::usage, upload.file.name + " is " + std::to_string(upload.file.width) + " \u00D7 " +
                                              std::to_string(upload.file.height) + ", and an event's " +
                                              std::string(word(kind)) + " is " + sorted(sizes) + ".");
}

void EventMediaUpload::hash() { file = file.hashed({}); }

Body EventMediaUpload::plan(const std::optional<std::vector<std::string>>& locales) const {
    AssetFile sent = file;
    // Whatever asset ID the file carries is left out of the plan's file.
    sent.assetId.reset();
    Body body{{"kind", std::string(wire(kind))}, {"groups", groups}, {"file", encodeFields(sent)}};
    if (locales) body["locales"] = *locales;
    return body;
}

Body EventMediaUpload::show(const EventMediaPlan& plan) const {
    std::vector<std::string> locales = plan.locales;
    // A sorted copy, so the plan keeps the service's order.
    std::sort(locales.begin(), locales.end());
    // A plan without an asset ID gives an empty string.
    Body body{{"kind", std::string(wire(kind))}, {"groups", groups}, {"assetId", plan.assetId.value_or("")}};
    if (file.frame) body["frame"] = *file.frame;
    body["locales"] = locales;
    return body;
}

void EventMediaUpload::upload(const Client& client, std::int64_t appId, const EventMediaPlan& plan) const {
    // Without an upload, neither the parts nor the completion notice are sent.
    if (!plan.upload) return;
    PartUploader::send(file.url, plan.upload->parts, 4);
    // A plan that has an upload is expected to carry the asset ID that is reported here.
    const auto answer = client.send("POST", AssetsPaths::uploaded(appId), {}, Body{{"assets", Body::array({*plan.assetId})}});
    // Any answer outside 200–299 becomes the client's error.
    if (answer.status < 200 || answer.status > 299) throw Client::error(answer.status, answer.body);
}

std::string EventMediaUpload::dryRunLine(std::string_view event) const {
    return "Dry run: " + file.name + " would be " + Format::possessive(event) + " " + std::string(word(kind)) + ". Nothing sent.";
}

std::string EventMediaUpload::alreadyLine(std::string_view event) const {
    return "\u2713 " + Format::possessive(event) + " " + std::string(word(kind)) + " is " + file.name + " already.";
}

// `next` is appended straight after the dimmed line, with no line break added, so it must bring
// its own.
std::string EventMediaUpload::doneText(std::string_view event, const EventMediaPlan& plan, std::string_view next) const {
    std::vector<std::string> locales = plan.locales;
    std::sort(locales.begin(), locales.end());
    return "\u2713 " + Format::possessive(event) + " " + std::string(word(kind)) + " is " + file.name + ", in " +
           Format::languages(locales) + ".\n" +
           TextStyle::current().dim("Apple checks it: morvu " + Next::words("events view", {event}) +
                                    " says when it's ready.") +
           std::string(next);
}

} // namespace morvu
