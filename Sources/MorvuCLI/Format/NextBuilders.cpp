#include <algorithm>
#include <initializer_list>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Models/Builds.h"
#include "MorvuCLI/Models/Daroro.h"
#include "MorvuCLI/Models/Events.h"
#include "MorvuCLI/Models/Kit.h"
#include "MorvuCLI/Models/Reviews.h"
#include "MorvuCLI/Models/StoreProducts.h"
#include "MorvuCLI/Models/StoreVersions.h"
#include "MorvuCLI/Models/TestInfo.h"

namespace morvu {
namespace {

bool among(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The needs of one kind of item: the service's word for what is missing, and the need it stands for.
struct NeedRow {
    std::string_view missing;
    Next::Need need;
};

std::vector<Next::Need> matched(const std::vector<std::string>& missing, const std::vector<NeedRow>& table) {
    std::vector<Next::Need> needs;
    for (const auto& word : missing) {
        auto row = std::find_if(table.begin(), table.end(), [&](const NeedRow& r) { return r.missing == word; });
        if (row != table.end()) needs.push_back(row->need);
    }
    return needs;
}

// How suggested commands name an event: its name, else its ID, quoted for the shell.
std::string eventWord(const StoreEvent& event) { return Format::shellWord(event.label()); }

} // namespace

std::string Next::command(std::string_view words, std::int64_t app, const std::optional<std::string>& platform) {
    std::string line = "morvu ";
    line += words;
    if (platform && *platform != "ios") line += " --platform " + Format::shellWord(*platform);
    line += " --app " + std::to_string(app);
    return line;
}

Next::Commands Next::commandsFor(const std::vector<Need>& needs, std::int64_t app) {
    Commands map;
    for (const auto& need : needs) map.emplace(need.key, command(need.words, app));
    return map;
}

std::vector<Next::Need> Next::needs(const ProductDetails& details) {
    const std::string p = Format::shellWord(details.product.productId);
    const std::string g = Format::shellWord(details.group && details.group->name ? *details.group->name : "");
    return matched(details.missing,
                   {
                       {"localization",
                        {"localize", "a language",
                         "products localize " + p + " --language en-US --display-name <name> --description <text>"}},
                       {"grouplocalization",
                        {"localizeGroup", "the group's language",
                         "products localize --group " + g + " --language en-US --display-name <name>"}},
                       {"reviewscreenshot",
                        {"reviewScreenshot", "a review screenshot", "products review-screenshot " + p + " <file>"}},
                       {"price", {"price", "a price", "prices set --product " + p + " <price>"}},
                       {"availability",
                        {"availability", "where it's on sale", "availability set --product " + p + " --regions <regions>"}},
                   });
}

std::vector<Next::Need> Next::needs(const TestInfo& info) {
    const Need feedbackEmail{"feedbackEmail", "a feedback email",
                             "testflight info set --language en-US --feedback-email <address>"};
    return matched(info.missing,
                   {
                       {"description",
                        {"description", "a description", "testflight info set --language en-US --description <text>"}},
                       {"feedbackemail", feedbackEmail},
                       // the test information's own answer spells the key in lower camel case
                       {"feedbackEmail", feedbackEmail},
                       {"contact",
                        {"contact", "a contact",
                         "testflight info set --contact-first-name <name> --contact-last-name <name> "
                         "--contact-email <address> --contact-phone <number>"}},
                   });
}

std::vector<Next::Need> Next::needs(const EventDetails& details) {
    const std::string r = eventWord(details.event);
    return matched(details.missing,
                   {
                       {"schedule", {"schedule", "its dates", "events set " + r + " --starts <time> --ends <time>"}},
                       {"badge", {"badge", "a badge", "events set " + r + " --badge <badge>"}},
                       {"deeplink", {"deepLink", "a deep link", "events set " + r + " --deep-link <url>"}},
                       {"localization",
                        {"localize", "a language",
                         "events localize " + r +
                             " --language en-US --display-name <name> --short-description <text> --long-description <text>"}},
                       {"card", {"card", "its card", "events card " + r + " <file>"}},
                       {"details", {"details", "its details page", "events details " + r + " <file>"}},
                   });
}

Next::Commands Next::version(const StoreVersion& version, std::int64_t app) {
    const std::string v = Format::shellWord(version.version);
    const std::optional<std::string> platform = version.platform;
    auto line = [&](const std::string& words) { return command(words, app, platform); };
    Commands map;
    if (version.editable) {
        map["check"] = line("release check " + v);
        map["pushListing"] = line("metadata push " + v);
        map["submit"] = line("submit send " + v);
        if (version.deletable) map["delete"] = line("versions delete " + v);
    }
    if (version.inReview) map["cancel"] = line("submit cancel " + v);
    if (version.state == "readyforreview") map["submit"] = line("submit send " + v);
    if (version.state == "pendingdeveloperrelease") map["release"] = line("release now");
    // While a phased release runs, steering it is all that is left to do.
    if (version.live && version.phased) {
        if (version.phased->state == "active")
            map = {{"pause", line("release phased pause")}, {"complete", line("release phased complete")}};
        else if (version.phased->state == "paused")
            map = {{"resume", line("release phased resume")}, {"complete", line("release phased complete")}};
    }
    return map;
}

Next::Commands Next::product(const StoreProduct& product, std::int64_t app) {
    const std::string p = Format::shellWord(product.productId);
    const std::string state = product.state.value_or("");
    Commands map{{"view", command("products view " + p, app)}};
    if (among(state, {"readytosubmit", "rejected", "developeractionneeded"}))
        map["submit"] = command("products submit " + p, app);
    if (!among(state, {"approved", "waitingforreview", "inreview", "removedfromsale", "developerremovedfromsale"}))
        map["delete"] = command("products delete " + p, app);
    return map;
}

Next::Commands Next::productDetails(const ProductDetails& details, std::int64_t app) {
    if (!details.missing.empty()) return commandsFor(needs(details), app);
    return {{"submit", command("products submit " + Format::shellWord(details.product.productId), app)}};
}

Next::Commands Next::event(const StoreEvent& event, std::int64_t app) {
    const std::string r = eventWord(event);
    Commands map{{"view", command("events view " + r, app)}};
    if (event.editable) map["submit"] = command("events submit " + r, app);
    if (event.inReview) map["cancel"] = command("events cancel " + r, app);
    if (event.approved || event.published) map["reschedule"] = command("events set " + r + " --ends <time>", app);
    if (event.deletable) map["delete"] = command("events delete " + r, app);
    return map;
}

Next::Commands Next::eventDetails(const EventDetails& details, std::int64_t app) {
    if (!details.missing.empty()) return commandsFor(needs(details), app);
    if (details.event.editable) return {{"submit", command("events submit " + eventWord(details.event), app)}};
    return event(details.event, app);
}

Next::Commands Next::build(const ManagedBuild& build, std::int64_t app) {
    if (build.upload) return {};
    const std::string n = Format::shellWord(build.number);
    const std::optional<std::string> platform = build.platform;
    auto line = [&](const std::string& words) { return command(words, app, platform); };
    Commands map;
    if (build.canDeclareExempt) map["compliance"] = line("builds compliance " + n);
    if (build.canSubmit) map["submit"] = line("builds submit " + n);
    if (among(build.state, {"testing", "internalonly"})) {
        map["distribute"] = line("builds distribute " + n + " --add <group>");
        map["whatToTest"] = line("builds test-notes " + n + " <text>");
    }
    if (!among(build.state, {"expired", "processing", "failed"})) map["expire"] = line("builds expire " + n);
    return map;
}

Next::Commands Next::review(const Review& review, std::int64_t app) {
    const std::string i = std::to_string(review.reviewId);
    Commands map{{"reply", command("reviews reply " + i + " --text <reply>", app)}};
    if (!review.read) map["markRead"] = command("reviews mark-read " + i, app);
    return map;
}

Next::Commands Next::daroro(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool written,
                            std::int64_t app) {
    if (!answer.percentages || answer.percentages->empty()) return {};
    const std::string p = Format::shellWord(productId);
    if (written) return {{"apply", command("prices set --product " + p, app)}};
    const std::string s = asked.words.empty() ? "" : " " + asked.words;
    return {{"write", command("prices parity " + p + s + " --write", app)},
            {"apply", command("prices set --product " + p + " --parity" + s, app)}};
}

Next::Commands Next::flag(const FeatureFlag& flag, std::int64_t app) {
    const std::string k = Format::shellWord(flag.key);
    Commands map;
    if (flag.off)
        map["on"] = command("kit flags on " + k, app);
    else
        map["off"] = command("kit flags off " + k, app);
    map["delete"] = command("kit flags delete " + k, app);
    if (flag.type == "bool") map["rollout"] = command("kit flags rollout " + k + " --steps 5,25,50,100 --every 1", app);
    return map;
}

} // namespace morvu
