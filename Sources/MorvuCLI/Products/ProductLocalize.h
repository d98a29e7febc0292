#pragma once
// One language of a product (its display name and description) or of a subscription group (its
// display name and the name shown above it), as `products localize` sets it or takes it off: the
// checks, the request and the done line. Only what is given is sent; the service keeps the rest.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

// The body of a language change: each member written only when given, `useAppName` only as true.
struct LanguageBody {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> appName;
    std::optional<std::string> group;
    bool useAppName = false;

    Body json() const;
};

struct ProductLocalize {
    std::optional<std::string> productId;
    std::optional<std::string> group;
    std::string language;
    std::optional<std::string> displayName;
    std::optional<std::string> description;
    std::optional<std::string> customName;
    bool useAppName = false;
    bool remove = false;

    // The first rule the options break, in the order people are told of them, or nothing.
    std::optional<std::string> refusal() const;

    // The one request of a run that passed the checks.
    struct Request {
        std::string method;       // "PUT" or "DELETE"
        std::string path;
        std::optional<Body> body; // none for a language taken off
        std::string done;         // the done line for people
    };
    Request request(std::int64_t appId) const;
};

} // namespace morvu
