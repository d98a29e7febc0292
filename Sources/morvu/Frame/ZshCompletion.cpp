// The zsh script, for compinit (a file `_morvu` on fpath) or sourced after compinit: the tables
// of the command tree as `case` statements, and one function that reads the words before the
// cursor through them.
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace zsh_detail {

// The fixed part of the script. _morvu walks the words from the second up to the cursor and keeps
// five things: the command key reached, an option still waiting for its value, whether a lone "--"
// ended the options, how many arguments came, and the options typed after a command's word below
// the root. An option that the commands below read either way is settled by the next word, which
// it takes as its value unless that word names a subcommand or starts with "-". It calls the case
// functions that zshScript writes before it.
const char* engine = R"(
# Reads an option's word typed after the command $1: whether the word after it is an option's
# value, that option in REPLY, or whether it is `either`, one that the commands below read either
# way; and each name the word gives, with the count of words it takes, added to `typed`. A long
# option that takes a value takes the next word; so does the last of short ones run together
# ("-np"), the letters before it taking none; a letter that takes one before the last takes the
# rest of the word.
_morvu_option() {
    local -i i
    REPLY="$2"
    if [[ $2 == --*=* ]]; then
        typed+=("${2%%=*}/1")
        return 1
    fi
    if [[ $2 == --* ]] || (( ${#2} <= 2 )); then
        if _morvu_takes "$1" "$2"; then
            typed+=("$2/1")
            return 0
        fi
        if _morvu_either "$1" "$2"; then
            either="$2"
            return 1
        fi
        typed+=("$2/0")
        return 1
    fi
    for (( i = 1; i < ${#2}; i++ )); do
        if _morvu_takes "$1" "-${2:$i:1}"; then
            REPLY="-${2:$i:1}"
            typed+=("$REPLY/1")
            (( i == ${#2} - 1 ))
            return
        fi
        typed+=("-${2:$i:1}/0")
    done
    return 1
}

# Leaves in the array named $2 the subcommands of the command $1 ("word:description") that the
# parser takes after the options typed before their word.
_morvu_fitting() {
    local entry REPLY
    local -a kept
    for entry in "${(@P)2}"; do
        _morvu_child "$1" "${entry%%:*}" || continue
        _morvu_fits "$REPLY"
        [[ -n $REPLY ]] && kept+=("$entry")
    done
    set -A "$2" "${kept[@]}"
}

_morvu() {
    local cur="${words[CURRENT]}" key="" word REPLY pending="" either="" ended="" option
    local -a typed
    local -i i arguments=0
    for (( i = 2; i < CURRENT; i++ )); do
        word="${words[i]}"
        if [[ -n $either ]]; then
            # Its value, unless the word names a subcommand or stands as an option; "--" is a value.
            option="$either"
            either=""
            if [[ $word == "--" ]] || { [[ $word != -?* ]] && ! _morvu_child "$key" "$word"; }; then
                typed+=("$option/1")
                continue
            fi
            typed+=("$option/0")
        fi
        if [[ -n $pending ]]; then
            pending=""
        elif [[ -z $ended && $word == "--" ]]; then
            ended=1
        elif [[ -z $ended && $word == -?* ]]; then
            if _morvu_option "$key" "$word" && [[ $word != *=* ]]; then pending="$REPLY"; fi
        elif [[ -z $ended ]] && _morvu_child "$key" "$word"; then
            # The root's own options say nothing of the commands below.
            [[ -z $key ]] && typed=()
            key="$REPLY"
            arguments=0
        else
            arguments+=1
        fi
    done
    [[ -n $either ]] && typed+=("$either/0")
    if [[ -n $pending ]]; then
        _morvu_value "$key" "$pending"
    elif [[ -z $ended && $cur == --*=* ]]; then
        option="${cur%%=*}"
        compset -P '*='
        _morvu_value "$key" "$option"
    elif [[ -z $ended && $cur == -* ]]; then
        _morvu_options "$key"
    else
        # No subcommand's word after an argument: the parser refuses the argument there.
        [[ -z $ended ]] && (( arguments == 0 )) && _morvu_commands "$key"
        _morvu_argument "$key" "$arguments"
    fi
    return 0
}

if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
    _morvu "$@"
else
    compdef _morvu morvu
fi
)";

// Every word and pattern spliced into the script goes through this, so spaces and shell characters
// in descriptions can't break the case arms.
std::string shellQuoted(const std::string& text) { return Format::shellWord(text); }

// Puts the separator only between words: {"ipa","zip"} with "|" gives "ipa|zip", and an empty list
// gives "".
std::string joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : separator) + word;
    return out;
}

// The call that completes a value of this kind; empty for free text. Words keep their order.
std::string action(const Values& values) {
    switch (values.kind) {
    case Kind::text: return "";
    case Kind::words: return "compadd -V values -- " + joined(values.words, " ");
    case Kind::files:
        if (values.extensions.empty()) return "_files";
        // A pattern that ends in a group without "|" reads as glob qualifiers, which match no file:
        // one extension goes bare.
        if (values.extensions.size() == 1) return "_files -g " + shellQuoted("*.(#i)" + values.extensions[0]);
        // For {"ipa","zip"} this gives _files -g with the quoted pattern *.(#i)(ipa|zip); the (#i)
        // flag matches the extension in any letter case.
        return "_files -g " + shellQuoted("*.(#i)(" + joined(values.extensions, "|") + ")");
    case Kind::folders: return "_files -/";
    }
    // Reached only for a kind outside the cases above, which is completed as free text.
    return "";
}

// `_describe` takes "word:description"; a colon in the word would need escaping, and no word has one.
std::string described(const std::string& word, const std::string& about) { return shellQuoted(word + ":" + about); }

} // namespace zsh_detail

// Builds every case table in one pass over the tree, one arm per command or per command and
// option. It then joins them ahead of the engine, so each function the engine calls is defined
// before the engine runs.
std::string zshScript(const Tree& tree) {
    using namespace zsh_detail;
    std::string children, takes, either, values, options, commands, arguments;
    for (const auto& command : tree) {
        // Arms for _morvu_child, which the engine uses to follow a word to the next command key.
        children += childArms(command);
        std::string offered;
        for (const auto& option : command.options) {
            const std::string names = optionPattern(command, option);
            // Each pattern is matched against "$1|$2", the command key and the typed name, in
            // _morvu_takes, _morvu_either and _morvu_value alike.
            if (option.takesValue) takes += "    " + names + ") return 0 ;;\n";
            if (option.either) either += "    " + names + ") return 0 ;;\n";
            // Options that are neither shown nor marked below get no name or value completion.
            // They still count in takes and either, so the engine reads the words after them
            // right.
            if (!option.shown && !option.below) continue;
            // Only shown options are offered by name; one marked below still gets its values
            // completed.
            if (option.shown)
                for (const auto& name : option.names) offered += "\n            " + described(name, option.about);
            // Free text gets no arm, so _morvu_value completes nothing for it.
            if (auto call = action(option.values); !call.empty()) values += "    " + names + ") " + call + " ;;\n";
        }
        // A command that offers no option gets no arm, so typing "-" there completes nothing.
        if (!offered.empty())
            options += "    " + shellQuoted(command.key) + ")\n        local -a offered=(" + offered +
                       "\n        )\n        _describe -t options option offered ;;\n";
        std::string words;
        // Hidden subcommands are left out of the offer but stay in _morvu_child, so words typed
        // after them are still read under their key.
        for (const auto& sub : command.subcommands)
            if (sub.shown) words += "\n            " + described(sub.word, sub.about);
        if (!words.empty()) commands += "    " + shellQuoted(command.key) + ")\n        subcommands=(" + words + "\n        ) ;;\n";
        // Arguments complete their values through the same action as options.
        arguments += argumentArms(command, [](const Values& values) { return action(values); });
    }
    // Only _morvu_child has a default arm. _morvu_takes and _morvu_either fail through their
    // trailing return 1 when no pair matches. _morvu_commands narrows its list with _morvu_fitting
    // only when typed holds options, so without them every shown subcommand is offered.
    return "#compdef morvu\n"
           "# zsh completion for morvu, written by morvu --generate-completion-script zsh.\n"
           "# Save it as _morvu in a folder of $fpath before compinit runs, or load it from ~/.zshrc after\n"
           "# compinit: source <(morvu --generate-completion-script zsh)\n"
           "\n"
           "# The command a word leads to from another, in REPLY.\n"
           "_morvu_child() {\n    case \"$1|$2\" in\n" + children + "    *) return 1 ;;\n    esac\n}\n"
           "\n"
           "# Whether an option of a command takes a value.\n"
           "_morvu_takes() {\n    case \"$1|$2\" in\n" + takes + "    esac\n    return 1\n}\n"
           "\n"
           "# The values of an option: the command and the option.\n"
           "_morvu_value() {\n    case \"$1|$2\" in\n" + values + "    esac\n}\n"
           "\n"
           "# The values of an argument: the command and the argument's place.\n"
           "_morvu_argument() {\n    case \"$1\" in\n" + arguments + "    esac\n}\n"
           "\n"
           "# The options a command offers.\n"
           "_morvu_options() {\n    case \"$1\" in\n" + options + "    esac\n}\n"
           "\n"
           "# Whether the commands below a command read the option as a switch and with a value.\n"
           "_morvu_either() {\n    case \"$1|$2\" in\n" + either + "    esac\n    return 1\n}\n"
           "\n" +
           fitsFunctions(tree) +
           "\n"
           "# The subcommands a command offers: those that can take the options typed before them.\n"
           "_morvu_commands() {\n    local -a subcommands\n    case \"$1\" in\n" + commands + "    esac\n"
           "    (( ${#typed} )) && _morvu_fitting \"$1\" subcommands\n"
           "    (( ${#subcommands} )) && _describe -t commands command subcommands\n}\n" +
           engine;
}

} // namespace morvu::Completion
