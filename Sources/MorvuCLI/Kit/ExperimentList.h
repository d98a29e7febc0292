#pragma once
// The app's experiments as the service reports them, with each variant's results so far. Only
// read; JSON output prints the answer's body.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// One goal's result within a variant.
struct Goal {
    std::string kind; // "trial", "paid", or another kind that `name` describes
    std::optional<std::string> name;
    std::int64_t reached = 0;
    std::optional<double> conversion;          // a fraction of 1
    std::optional<double> chanceToBeatControl; // a fraction of 1

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"kind", &Goal::kind},
            Field{"name", &Goal::name},
            Field{"reached", &Goal::reached},
            Field{"conversion", &Goal::conversion},
            Field{"chanceToBeatControl", &Goal::chanceToBeatControl},
        };
    }

    // "Trial" for trial, "Paid" for paid, else the name, else the kind itself.
    std::string label() const;
};

// One variant of an experiment.
struct Variant {
    std::string name;
    std::int64_t people = 0;
    std::vector<Goal> goals;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"name", &Variant::name},
            Field{"people", &Variant::people},
            Field{"goals", &Variant::goals},
        };
    }
};

struct Experiment {
    enum class State { running, waiting, ended };

    std::string key;
    std::optional<std::string> winner; // once it has ended
    WhenTrue waiting;                  // waits for another experiment to end
    std::vector<Variant> live;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"key", &Experiment::key},
            Field{"winner", &Experiment::winner},
            Field{"waiting", &Experiment::waiting},
            Field{"live", &Experiment::live},
        };
    }

    // Ended when it has a winner (whatever `waiting` says), else waiting, else running.
    State state() const;
};

// The answer of GET /v1/apps/<app>/experiments.
struct ExperimentList {
    std::vector<Experiment> experiments;

    static constexpr auto wireFields() { return std::tuple{Field{"experiments", &ExperimentList::experiments}}; }
};

} // namespace morvu
