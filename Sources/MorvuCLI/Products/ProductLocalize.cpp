/*
 * Sets or removes one language of a product or of a subscription group. refusal checks that the
 * options pick exactly one target and fit that target. request, called only after refusal gave
 * nothing, chooses the HTTP method, the path from ProductsPaths, the LanguageBody and the done
 * line. A group change is always a PUT; a product change is a DELETE with --remove and a PUT
 * otherwise.
 */
#include "MorvuCLI/Products/ProductLocalize.h"

#include <vector>

#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Products/ProductsPaths.h"

namespace morvu {

// Absent members are left out of the JSON, and useAppName false is omitted.
Body LanguageBody::json() const {
    Body body = Body::object();
    if (name) body["name"] = *name;
    if (description) body["description"] = *description;
    if (appName) body["appName"] = *appName;
    if (group) body["group"] = *group;
    if (useAppName) body["useAppName"] = true;
    return body;
}

std::optional<std::string> ProductLocalize::refusal() const {
    // Fails both when both are given and when neither is: exactly one of a product ID and --group
    // must be set.
    if (productId.has_value() == group.has_value()) return "Name a product, or a group with --group, but not both.";
    if (productId && !ProductId::valid(*productId)) return std::string(ProductId::rule);
    // --remove works only for a product; if --group is also given, this refuses.
    if (remove) {
        if (group || displayName || description || customName || useAppName)
            return "--remove takes a product's language off, nothing more.";
        return std::nullopt;
    }
    if (productId) {
        if (customName || useAppName) return "--custom-name and --use-app-name are a group's.";
        if (!displayName && !description) return "Give --display-name or --description.";
        return std::nullopt;
    }
    // From here on, the target is a group.
    if (description) return "--description is a product's: a group has --display-name and --custom-name.";
    if (customName && useAppName) return "Give --custom-name or --use-app-name, not both.";
    if (!displayName && !customName && !useAppName) return "Give --display-name, --custom-name or --use-app-name.";
    return std::nullopt;
}

ProductLocalize::Request ProductLocalize::request(std::int64_t appId) const {
    // Checked before remove, which refusal lets through only for a product.
    if (group) {
        std::vector<std::string> parts;
        if (displayName) parts.push_back("display name");
        if (customName) parts.push_back("custom name");
        std::string done;
        // No display name and no custom name means only --use-app-name was given, since refusal
        // requires one of the three.
        if (parts.empty())
            done = "\u2713 Set the group " + *group + " to show the app's name above it in " + language + ".";
        else
            done = "\u2713 Set the group " + *group + "'s " + Format::list(parts, false) + " in " + language +
                   (useAppName ? ", showing the app's name above it." : ".");
        // For a group, the display name goes in name and the custom name in appName; description
        // stays absent.
        LanguageBody body{displayName, std::nullopt, customName, group, useAppName};
        return {"PUT", ProductsPaths::groupLocalization(appId, language), body.json(), done};
    }
    // refusal guarantees a product ID here, so a checked run never uses the empty fallback.
    const std::string& product = productId.value_or("");
    if (remove)
        return {"DELETE", ProductsPaths::localization(appId, product, language), std::nullopt,
                "\u2713 Took " + language + " off " + product + "."};
    // refusal requires a display name or a description, so parts is never empty.
    std::vector<std::string> parts;
    if (displayName) parts.push_back("display name");
    if (description) parts.push_back("description");
    LanguageBody body{displayName, description, std::nullopt, std::nullopt, false};
    return {"PUT", ProductsPaths::localization(appId, product, language), body.json(),
            "\u2713 Set " + product + "'s " + Format::list(parts, false) + " in " + language + "."};
}

} // namespace morvu
