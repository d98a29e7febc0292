// The `case` arms the bash and zsh scripts share: both read the command line through the same
// tables, and only what they offer differs.
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace arms_detail {
std::string pattern(const std::string& key, const std::string& word) { return Format::shellWord(key + "|" + word); }
} // namespace arms_detail

std::string childArms(const CommandEntry& command) {
    std::string arms;
    for (const auto& sub : command.subcommands)
        arms += "    " + arms_detail::pattern(command.key, sub.word) + ") REPLY=" + Format::shellWord(sub.key) + " ;;\n";
    return arms;
}

std::string optionPattern(const CommandEntry& command, const OptionEntry& option) {
    std::string names;
    for (const auto& name : option.names) names += (names.empty() ? "" : "|") + arms_detail::pattern(command.key, name);
    return names;
}

std::string argumentArms(const CommandEntry& command, const std::function<std::string(const Values&)>& action) {
    std::string cases;
    for (std::size_t k = 0; k < command.arguments.size(); ++k) {
        const auto& argument = command.arguments[k];
        auto call = action(argument.values);
        if (call.empty()) continue;
        bool last = k + 1 == command.arguments.size();
        cases += "        " + std::string(argument.repeats && last ? "*" : std::to_string(k)) + ") " + call + " ;;\n";
    }
    if (cases.empty()) return "";
    return "    " + Format::shellWord(command.key) + ")\n        case $2 in\n" + cases + "        esac ;;\n";
}

} // namespace morvu::Completion
