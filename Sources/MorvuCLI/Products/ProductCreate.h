#pragma once
// Making a product, as `products create` asks for it: the options people give, the checks they
// must pass before anything is sent, the body of the request that makes the draft, and the done
// lines of its steps.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/Products.h"

namespace morvu {

struct ProductCreate {
    std::string productId;
    std::string kind; // as typed
    std::string name;
    std::optional<std::string> group;
    std::optional<std::string> period; // as typed
    std::optional<std::int64_t> level;
    bool familySharable = false;
    std::optional<std::string> reviewNote;
    std::optional<std::string> displayName;
    std::optional<std::string> description;
    std::optional<std::string> groupDisplayName;
    std::string language = "en-US";

    // The first rule the options break, in the order people are told of them, or nothing.
    std::optional<std::string> refusal() const;

    // The kind as read; only after `refusal` gave nothing.
    ProductKind readKind() const;
    // The body of the POST that makes the product: kind, productId, name, then group, period,
    // level, familySharable (only ever true) and reviewNote when given.
    Body body() const;

    // "✓ Made <id>, a subscription, as a draft until it's submitted."
    std::string madeText() const;
    // "✓ Set its display name and description in <language>."
    std::string languageText() const;
    // "✓ Set the group <group>'s display name in <language>."
    std::string groupLanguageText() const;
    // "Next: morvu products view <id>, for what App Review still needs"
    std::string closingHint() const;
};

} // namespace morvu
