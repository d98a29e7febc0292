#include "morvu/Frame/WordsAfterTheEnd.h"

#include <CLI/CLI.hpp>

namespace morvu {

namespace {
// No option's name: it starts with no "-", and holds spaces no typed name can.
constexpr const char* restName = "words after --";
} // namespace

WordsAfterTheEnd::WordsAfterTheEnd(CLI::App& last) : last_(last) {
    // No command begins after the "--"; the last one's subcommands are named before it or not at all.
    for (CLI::App* sub : last_.get_subcommands([](const CLI::App* sub) { return !sub->get_disabled(); })) {
        sub->disabled();
        disabled_.push_back(sub);
    }
    if (!last_.get_options([](const CLI::Option* option) { return option->get_positional(); }).empty()) return;
    // Unfilled, it keeps the parser in the command at the "--"; without a group it stays out of
    // the help.
    rest_ = last_.add_option(restName, words_)->group("");
}

WordsAfterTheEnd::~WordsAfterTheEnd() {
    for (CLI::App* sub : disabled_) sub->disabled(false);
    if (rest_ != nullptr) last_.remove_option(rest_);
}

void WordsAfterTheEnd::refuseTheRest() const {
    // The parser's refusal names the words it is given last first.
    if (!words_.empty()) throw CLI::ExtrasError(std::vector<std::string>(words_.rbegin(), words_.rend()));
}

} // namespace morvu
