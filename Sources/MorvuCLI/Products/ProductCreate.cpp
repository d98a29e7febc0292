/*
 * Checks the create options and turns them into the request. refusal must be called first and
 * return nothing, because readKind falls back to consumable for an unreadable kind. body fills the
 * POST, writing the period only in its parsed form. The text methods give the done lines of the
 * create, language and group-language steps, and the closing hint.
 */
#include "MorvuCLI/Products/ProductCreate.h"

#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Store/Periods.h"

namespace morvu {

std::optional<std::string> ProductCreate::refusal() const {
    if (!ProductId::valid(productId)) return std::string(ProductId::rule);
    // Checked before the kind, so this message wins over a bad --kind.
    if (description && !displayName) return "A new language needs --display-name with --description.";
    auto read = ProductKind::typed(kind);
    if (!read) return "--kind is consumable, nonconsumable, nonrenewing or subscription.";
    // Kinds other than subscription take none of the group options; a subscription then needs both
    // a group and a period.
    if (read->value() != ProductKind::subscription) {
        if (group || period || level || groupDisplayName)
            return "--group, --group-display-name, --period and --level are a subscription's.";
        return std::nullopt;
    }
    if (!group || !period) return "A subscription needs --group and --period.";
    // The period must parse as a store period, and level 1 is the highest, so 0 or a negative
    // level is refused.
    if (!StorePeriod::parse(*period)) return "--period is 1w, 1m, 2m, 3m, 6m or 1y.";
    if (level && *level < 1) return "--level is 1 or more, 1 the highest.";
    return std::nullopt;
}

// Consumable is only a fallback for text that refusal has already turned down.
ProductKind ProductCreate::readKind() const { return ProductKind::typed(kind).value_or(ProductKind::consumable); }

Body ProductCreate::body() const {
    Body body = Body::object();
    body["kind"] = std::string(readKind().api());
    body["productId"] = productId;
    body["name"] = name;
    if (group) body["group"] = *group;
    // The period is sent as the parsed word, not as typed; a period that doesn't parse is left
    // out.
    if (period)
        if (auto word = StorePeriod::parse(*period)) body["period"] = *word;
    if (level) body["level"] = *level;
    // Sent only as true; false is omitted from the body.
    if (familySharable) body["familySharable"] = true;
    if (reviewNote) body["reviewNote"] = *reviewNote;
    return body;
}

std::string ProductCreate::madeText() const {
    return "\u2713 Made " + productId + ", " + std::string(readKind().said()) + ", as a draft until it's submitted.";
}

std::string ProductCreate::languageText() const {
    return "\u2713 Set its display name" + std::string(description ? " and description" : "") + " in " + language + ".";
}

std::string ProductCreate::groupLanguageText() const {
    // An absent group reads as an empty name; refusal makes sure a subscription has one.
    return "\u2713 Set the group " + group.value_or("") + "'s display name in " + language + ".";
}

std::string ProductCreate::closingHint() const {
    return "Next: morvu products view " + productId + ", for what App Review still needs";
}

} // namespace morvu
