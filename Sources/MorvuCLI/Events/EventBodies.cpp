/*
 * Builds the JSON bodies of event changes from the options given, and the confirmation line for
 * one language's texts.
 */
#include "MorvuCLI/Events/EventBodies.h"

#include <vector>

#include "MorvuCLI/Format/Words.h"

namespace morvu::EventBodies {

Body LanguageTexts::body() const {
    Body body = Body::object();
    // A text that was not given is left out of the body, not sent as an empty string.
    if (name) body["name"] = *name;
    if (shortDescription) body["shortDescription"] = *shortDescription;
    if (longDescription) body["longDescription"] = *longDescription;
    return body;
}

std::string LanguageTexts::done(std::string_view event, std::string_view language) const {
    std::vector<std::string> given;
    if (name) given.emplace_back("name");
    if (shortDescription) given.emplace_back("short description");
    if (longDescription) given.emplace_back("long description");
    const std::string owner = Format::possessive(event);
    // Only a name given alone is echoed with its value; a name with other texts is named only in
    // the list of parts.
    if (given.size() == 1 && name) return "\u2713 Set " + owner + " name in " + std::string(language) + ": " + *name + ".";
    return "\u2713 Set " + owner + " " + Format::list(given, false) + " in " + std::string(language) + ".";
}

Body reviewSubmission(std::string_view platform, bool withVersion) {
    Body body{{"platform", std::string(platform)}};
    // The key is sent only when true; false leaves it out.
    if (withVersion) body["withVersion"] = true;
    return body;
}

} // namespace morvu::EventBodies
