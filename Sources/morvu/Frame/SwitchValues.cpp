#include "morvu/Frame/SwitchValues.h"

#include <CLI/CLI.hpp>

namespace morvu {

SwitchValues::SwitchValues(CLI::App& root) { watch(root); }

void SwitchValues::watch(CLI::App& app) {
    // The parser calls this as a command begins, with the number of words still to read.
    app.preparse_callback([this, &app](std::size_t left) { starts_[&app] = count_ - left; });
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        // A nameless one is a group of its parent's options, begun wherever its first option is.
        if (!sub->get_name().empty()) watch(*sub);
}

void SwitchValues::expect(std::size_t count) {
    count_ = count;
    starts_.clear();
}

void SwitchValues::check(const std::vector<std::string>& words, const std::vector<bool>& withValue) const {
    for (std::size_t at = 0; at < words.size() && at < withValue.size(); ++at) {
        const std::string& word = words[at];
        if (word == "--") return;
        if (!withValue[at] || !word.starts_with("--")) continue;
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // The command the word was read in: the last one begun at or before it.
        const CLI::App* command = nullptr;
        std::size_t begun = 0;
        for (const auto& [app, start] : starts_) {
            if (start > at || (command != nullptr && start < begun)) continue;
            command = app;
            begun = start;
        }
        if (command == nullptr) continue;
        const CLI::Option* option = command->get_option_no_throw(name);
        if (option == nullptr || option->get_items_expected_max() != 0) continue;
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        throw CLI::ValidationError(name + " takes no value: give it alone, without =" + value + ".");
    }
}

} // namespace morvu
