/*
 * Builds suggested follow-up commands for a build and for incomplete test information. buildWord
 * picks the word a command uses to name a build. needs maps each key the service reports missing
 * to what is needed and the command that supplies it. build collects commands keyed by action,
 * only for the actions the build's flags and state allow.
 */
#include "MorvuCLI/TestFlight/TestFlightNext.h"

#include "MorvuCLI/TestFlight/BuildReference.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace morvu::NextFor {

const std::string& buildWord(const ManagedBuild& build) {
    // The number is used when Next::canName accepts it or there is no build ID. Otherwise the ID
    // is used only when BuildReference reads it back unchanged, and the number stays in every
    // other case.
    if (Next::canName(build.number) || build.buildId.empty()) return build.number;
    return BuildReference(build.buildId).id == build.buildId ? build.buildId : build.number;
}

std::vector<Next::Need> needs(const TestInfo& info) {
    // One Need serves both spellings of the key, so either spelling in info.missing gives the same
    // suggestion.
    const Next::Need feedbackEmail{"feedbackEmail", "a feedback email",
                             "testflight info set --language en-US --feedback-email <address>"};
    return Next::matched(info.missing,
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

Next::Commands build(const ManagedBuild& build, std::int64_t app) {
    // When build.upload is set, the map of suggestions is empty.
    if (build.upload) return {};
    const std::string& n = buildWord(build);
    const std::optional<std::string> platform = build.platform;
    // Every command shares the app and the build's platform, so line supplies only the words,
    // items and options.
    auto line = [&](std::string_view words, std::initializer_list<Next::Item> items, std::string_view options = {}) {
        return Next::command(Next::words(words, items, options), app, platform);
    };
    Next::Commands map;
    if (build.canDeclareExempt) map["compliance"] = line("builds compliance", {n});
    if (build.canSubmit) map["submit"] = line("builds submit", {n});
    // Distributing and setting test notes are offered only while the state is testing or
    // internalonly.
    if (Next::among(build.state, {"testing", "internalonly"})) {
        map["distribute"] = line("builds distribute", {n}, "--add <group>");
        map["whatToTest"] = line("builds test-notes", {n, Next::blank("<text>")});
    }
    // Expiring is offered in every state except expired, processing and failed.
    if (!Next::among(build.state, {"expired", "processing", "failed"})) map["expire"] = line("builds expire", {n});
    return map;
}

} // namespace morvu::NextFor
