/*
 * Turns the update policy into lines for people and composes the text shown after a message is
 * saved or removed. updatePrompts lays out one row per platform, then the labelled settings;
 * languageName names a typed identifier through ICU, falling back to the identifier itself, and
 * messageSaved uses it in both the confirmation and the suggested next command.
 */
#include "MorvuCLI/Kit/UpdatePromptText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::MorvuKitText {
namespace {

std::string latest(const UpdatePlatform& platform, Clock::Moment now) {
    if (!platform.latest) return "not on the App Store yet";
    return "latest " + Unicode::onOneLine(platform.latest->version) + ", released " +
           Format::ago(platform.latest->releasedAt, now);
}

// ICU writes "sv_SE" where a person types "sv-SE"; both name no language when they come back.
std::string comparable(std::string_view text) {
    // Lowered, and with "_" turned into "-", "sv_SE" and "SV-se" compare equal.
    std::string out = Unicode::asciiLowered(text);
    for (auto& c : out)
        if (c == '_') c = '-';
    return out;
}

} // namespace

std::vector<std::string> updatePrompts(const UpdatePolicy& policy, TextStyle style, Clock::Moment now) {
    std::vector<Columns::Row> rows;
    for (const auto& platform : policy.platforms)
        rows.push_back({Format::platform(platform.platform), latest(platform, now),
                        platform.minimumVersion ? "minimum " + Unicode::onOneLine(*platform.minimumVersion)
                                                : style.dim("no minimum")});
    // With no messages of the developer's own the label reads "MorvuKit's"; three messages give "3
    // of your own".
    const std::string messages = policy.messages.empty()
                                     ? std::string("MorvuKit's")
                                     : Format::number(static_cast<std::int64_t>(policy.messages.size())) + " of your own";
    const auto labelled = TextLayout::labelled(
        {{"Strict mode", policy.requireVersion ? "on" : "off"},
         {"Language", policy.language ? Unicode::onOneLine(languageName(*policy.language)) : std::string("the app's own")},
         {"Messages", messages}},
        style);
    return TextLayout::joined({Columns::lines(rows), labelled});
}

std::string languageName(std::string_view identifier) {
    const std::string typed(identifier);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(typed, status);
    // A tag ICU can't parse, or one with no language part, is returned as typed without asking for
    // a name.
    if (U_FAILURE(status) || locale.isBogus() || std::string(locale.getLanguage()).empty()) return typed;
    icu::UnicodeString name;
    locale.getDisplayName(Icu::locale(), name);
    std::string text = Icu::utf8(name);
    // ICU echoes a code it can't name; the identifier as typed reads better than its echo.
    if (text.empty() || comparable(text) == comparable(typed) || comparable(text) == comparable(locale.getName()))
        return typed;
    icu::UnicodeString languageOnly;
    icu::Locale(locale.getLanguage()).getDisplayLanguage(Icu::locale(), languageOnly);
    // A region can be named when its language can't: a tag like "qq-BR" would read "qq (Brazil)",
    // so an unnamed language also returns the tag as typed.
    if (comparable(Icu::utf8(languageOnly)) == comparable(locale.getLanguage())) return typed;
    return text;
}

std::string messageSaved(std::string_view kind, std::string_view language, const std::optional<std::string>& version,
                         const std::optional<std::string>& platform, bool removed) {
    std::string what;
    if (kind == "available")
        what = "the update banner's message";
    else if (kind == "required")
        what = "the update screen's message";
    else
        what = "the " + std::string(kind) + " message";

    std::string scope;
    // Scope covers platform and version together, one of them, or neither: "macos" with "2.4"
    // gives the platform's shown name then "2.4", and a platform alone gives "every … version".
    if (platform && version)
        scope = Format::platform(*platform) + " " + *version;
    else if (platform)
        scope = "every " + Format::platform(*platform) + " version";
    else if (version)
        scope = *version;
    else
        scope = "every version";

    std::string text = std::string("\u2713 ") + (removed ? "Removed" : "Saved") + " " + what + " in " +
                       languageName(language) + ", for " + scope + ".";
    // A removal ends here; only a save suggests a next command.
    if (removed) return text;
    text += "\nNext: morvu kit update-prompts message --kind " + Format::shellWord(kind);
    if (version) text += " --version " + Format::shellWord(*version);
    if (platform) text += " --platform " + *platform;
    // A language starting with "sv" in any case, such as SV-se, suggests en next; every other
    // language suggests sv.
    const bool swedish = Unicode::asciiLowered(language).starts_with("sv");
    text += std::string(" --language ") + (swedish ? "en" : "sv") + " --text \u2026";
    return text;
}

} // namespace morvu::MorvuKitText
