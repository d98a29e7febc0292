/*
 * Derives what the text needs from an experiments answer: a goal's label and an experiment's
 * state.
 */
#include "MorvuCLI/Kit/ExperimentList.h"

namespace morvu {

std::string Goal::label() const {
    if (kind == "trial") return "Trial";
    if (kind == "paid") return "Paid";
    return name.value_or(kind);
}

Experiment::State Experiment::state() const {
    if (winner) return State::ended;
    // A winner is checked first, so an ended experiment never shows as waiting.
    if (waiting.value) return State::waiting;
    return State::running;
}

} // namespace morvu
