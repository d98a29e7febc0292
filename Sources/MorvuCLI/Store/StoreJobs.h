#pragma once
// The service's long-running store jobs (a subscription's price change, the app's availability
// change, introductory offers made or taken off) and the facts of a job or of a change waiting
// for approval. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/ChangeDetails.h"

namespace morvu {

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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &StoreJob::id},
            Field{"state", &StoreJob::state},
            Field{"done", &StoreJob::done},
            Field{"total", &StoreJob::total},
            Field{"error", &StoreJob::error},
            Field{"startsOn", &StoreJob::startsOn},
            Field{"canUndo", &StoreJob::canUndo},
            Field{"undoUntil", &StoreJob::undoUntil},
            Field{"kind", &StoreJob::kind},
            Field{"details", &StoreJob::details},
        };
    }
    // Compared byte for byte: "Running" has stopped.
    bool finished() const { return state != running && state != undoing; }
};

// The short answer of a price change that started a job.
struct PricesJob {
    UUID jobId;
    std::int64_t total = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"jobId", &PricesJob::jobId},
            Field{"total", &PricesJob::total},
        };
    }
};

} // namespace morvu
