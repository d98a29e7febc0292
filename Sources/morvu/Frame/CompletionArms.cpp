// The `case` arms and functions the bash and zsh scripts share: both read the command line through
// the same tables, and only what they offer differs.
#include <algorithm>
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace arms_detail {

// Reads the options typed before a subcommand's word: the same text in bash and zsh.
const char* fits = R"(
# Whether the parser takes the command $1 after the options typed before its word, in REPLY
# (empty: not): a help option among them asks for its help whatever the others; else some command
# it leads to, itself included, must read every one as typed (its name, with as many words). A
# family's word (a command of one word) follows the root's own options, which stay where they are:
# the parser refuses the family after any of them.
_morvu_fits() {
    local command name
    local -a under
    for name in "${typed[@]}"; do
        _morvu_help "$name"
        if [[ -n $REPLY ]]; then return 0; fi
    done
    if [[ $1 != *" "* ]]; then
        REPLY=""
        return 0
    fi
    _morvu_under "$1"
    for command in "${under[@]}"; do
        _morvu_reads "$command"
        for name in "${typed[@]}"; do
            if [[ $REPLY != *" $name "* ]]; then
                REPLY=""
                break
            fi
        done
        if [[ -n $REPLY ]]; then
            REPLY=1
            return 0
        fi
    done
    REPLY=""
    return 0
}
)";

// Joins the command's key and a typed word with "|" and quotes the result through
// Format::shellWord. For example, key "builds" and word "upload" give the pattern for
// "builds|upload". The root's key is empty, so its patterns begin with "|", as in "|builds".
std::string pattern(const std::string& key, const std::string& word) { return Format::shellWord(key + "|" + word); }
} // namespace arms_detail

// Writes one arm for each word in `subcommands`, aliases included, and each arm sets REPLY to the
// key of the command that word leads to. A command with no subcommands yields the empty string, so
// the case gains no arm for it.
std::string childArms(const CommandEntry& command) {
    std::string arms;
    for (const auto& sub : command.subcommands)
        arms += "    " + arms_detail::pattern(command.key, sub.word) + ") REPLY=" + Format::shellWord(sub.key) + " ;;\n";
    return arms;
}

// Puts each name behind the command's key and joins them into one case pattern with "|". For
// example, key "builds" with names "--app" and "-a" gives "builds|--app" | "builds|-a", in the
// order the names are stored.
std::string optionPattern(const CommandEntry& command, const OptionEntry& option) {
    std::string names;
    for (const auto& name : option.names) names += (names.empty() ? "" : "|") + arms_detail::pattern(command.key, name);
    return names;
}

// Collects "name/0" for each name of each help option across the whole tree. The count is 0
// because help takes no word. The list keeps the order names are first met and drops repeats, so
// "--help" and "-h" declared on every command appear once each.
std::vector<std::string> helpReads(const Tree& tree) {
    std::vector<std::string> names;
    for (const auto& command : tree)
        for (const auto& option : command.options)
            if (option.help)
                for (const auto& name : option.names)
                    if (std::find(names.begin(), names.end(), name + "/0") == names.end()) names.push_back(name + "/0");
    return names;
}

// Builds three case tables. _morvu_reads maps a command's key to its reads, with a space before
// each name and one after the last. _morvu_under maps a key to its `under` list. _morvu_help has
// one arm that joins every help name.
std::string fitsFunctions(const Tree& tree) {
    std::string reads, under, help;
    for (const auto& name : helpReads(tree)) help += (help.empty() ? "" : "|") + Format::shellWord(name);
    for (const auto& command : tree) {
        std::string line;
        for (const auto& name : command.reads) line += " " + name;
        // The leading and trailing spaces let _morvu_fits test " $name " against the list as whole
        // entries, so "--app/1" can't match inside a longer name. A command with no reads gets no
        // arm, which leaves REPLY empty, so _morvu_fits finds no command that reads what was
        // typed.
        if (!line.empty()) reads += "    " + Format::shellWord(command.key) + ") REPLY=" + Format::shellWord(line + " ") + " ;;\n";
        std::string keys;
        for (const auto& key : command.under) keys += " " + Format::shellWord(key);
        if (!keys.empty()) under += "    " + Format::shellWord(command.key) + ") under=(" + keys + ") ;;\n";
    }
    // With no help option anywhere, _morvu_help gets an empty case and REPLY stays empty for every
    // option typed.
    return "# How a command reads the options typed before its word, in REPLY: \" name/count … \".\n"
           "_morvu_reads() {\n    REPLY=\"\"\n    case \"$1\" in\n" + reads + "    esac\n    return 0\n}\n"
           "\n"
           "# The commands that may be the last named from a command on, in `under`.\n"
           "_morvu_under() {\n    under=()\n    case \"$1\" in\n" + under + "    esac\n    return 0\n}\n"
           "\n"
           "# Whether an option typed (\"name/count\") asks for help, in REPLY.\n"
           "_morvu_help() {\n    REPLY=\"\"\n    case \"$1\" in\n" + (help.empty() ? "" : "    " + help + ") REPLY=1 ;;\n") +
           "    esac\n    return 0\n}\n" +
           arms_detail::fits;
}

// Builds a nested case on $2, the argument's place, for one command. An argument whose action is
// empty gets no arm but still uses its index, so later places keep their numbers. A repeating last
// argument uses "*", which matches any place that no earlier arm caught.
std::string argumentArms(const CommandEntry& command, const std::function<std::string(const Values&)>& action) {
    std::string cases;
    for (std::size_t k = 0; k < command.arguments.size(); ++k) {
        const auto& argument = command.arguments[k];
        auto call = action(argument.values);
        if (call.empty()) continue;
        bool last = k + 1 == command.arguments.size();
        cases += "        " + std::string(argument.repeats && last ? "*" : std::to_string(k)) + ") " + call + " ;;\n";
    }
    // When no argument completes to anything, the command gets no outer arm at all, and a key with
    // no arm falls through the outer case.
    if (cases.empty()) return "";
    return "    " + Format::shellWord(command.key) + ")\n        case $2 in\n" + cases + "        esac ;;\n";
}

} // namespace morvu::Completion
