#pragma once
// The service's long-running store jobs (a subscription's price change, the app's availability
// change, introductory offers made or taken off) and the facts of a job or of a change waiting
// for approval. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Models/StorePrices.h"

namespace morvu {

// What a job or a planned change does. Every field may be absent: `{}` is a valid value.
struct JobDetails {
    std::optional<std::string> app;
    std::optional<std::string> product;
    std::optional<std::string> productName;
    std::optional<std::string> price; // decimal text, in `currency`
    std::optional<std::string> currency;
    std::optional<std::string> storefront;
    std::optional<std::string> startsOn; // a day as text, not checked
    WhenTrue existingSubscribers;
    std::optional<std::int64_t> countries;
    std::optional<std::vector<OwnPrice>> ownPrices;
    std::optional<std::vector<PriceChangeLine>> changes;
    std::optional<std::string> mode;
    std::optional<std::string> duration;
    std::optional<std::int64_t> periods;
    std::optional<std::string> endsOn;
    std::optional<std::int64_t> discount;
    std::optional<std::int64_t> ending;   // countries whose running offer this ends
    std::optional<std::int64_t> onSaleIn; // countries on sale afterwards
    std::optional<std::vector<std::string>> addedCountries;
    std::optional<std::vector<std::string>> removedCountries;
    std::optional<std::string> newCountries; // "on" or "off"
    std::optional<std::string> event;
    std::optional<Moment> publishStart;
    std::optional<Moment> eventStart;
    std::optional<Moment> eventEnd;

    static JobDetails decode(const Json& j);
};

// A service job with its progress.
struct StoreJob {
    // The two states in which a job still moves; every other word means it has stopped.
    static constexpr std::string_view running = "running";
    static constexpr std::string_view undoing = "undoing";

    UUID id;
    std::string state; // running, done, failed, undone, undoing, or a word passed on unchanged
    std::int64_t done = 0;
    std::int64_t total = 0;
    std::optional<std::string> error;
    std::optional<std::string> startsOn;
    WhenTrue canUndo;
    std::optional<Moment> undoUntil;
    std::optional<std::string> kind; // app.availability, subscription.intro, subscription.introdelete; else a price change
    std::optional<JobDetails> details;

    static StoreJob decode(const Json& j);
    // Compared byte for byte: "Running" has stopped.
    bool finished() const { return state != running && state != undoing; }
};

// The short answer of a price change that started a job.
struct PricesJob {
    UUID jobId;
    std::int64_t total = 0;

    static PricesJob decode(const Json& j);
};

} // namespace morvu
