#include "morvu/Frame/ContentRightsOption.h"

#include <CLI/CLI.hpp>

namespace morvu {

CLI::Option* addContentRights(CLI::App& app, const std::string& name, std::optional<ContentRights>& into,
                              const std::string& help) {
    // The word is checked before the callback runs, so the callback always finds an answer.
    auto* option = app.add_option_function<std::string>(
        name, [&into](const std::string& word) { into = ContentRights::fromTyped(word); }, help);
    option->check(CLI::Validator(
        [](std::string& word) -> std::string {
            return ContentRights::fromTyped(word) ? std::string() : "yes or no, not " + word;
        },
        ""));
    option->option_text("yes|no");
    return option;
}

} // namespace morvu
