// The bash script: the tables of the command tree as `case` statements, and one function that
// reads the words before the cursor through them.
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace bash_detail {

// Every function returns 0, and none ends on a failed test: bash runs a completion function in
// the user's own shell, where `set -e` ends the shell at the first command that fails.
const char* engine = R"(
_morvu_words() {
    local cur="$1" word
    shift
    for word; do
        if [[ $word == "$cur"* ]]; then COMPREPLY+=("$word"); fi
    done
    return 0
}

# Folders, and the files ending in one of the extensions given (any file when none is).
_morvu_files() {
    local cur="$1" path extension
    shift
    compopt -o filenames 2>/dev/null || true
    while IFS= read -r path; do
        if [[ -d $path ]] || (( $# == 0 )); then
            COMPREPLY+=("$path")
            continue
        fi
        for extension; do
            if [[ ${path,,} == *."$extension" ]]; then
                COMPREPLY+=("$path")
                break
            fi
        done
    done < <(compgen -f -- "$cur")
    return 0
}

_morvu_folders() {
    local path
    compopt -o filenames 2>/dev/null || true
    while IFS= read -r path; do
        COMPREPLY+=("$path")
    done < <(compgen -d -- "$1")
    return 0
}

# Reads an option's word typed after the command $1: the option whose value the word after it
# is, in REPLY (empty: none), or in `either` one that the commands below read either way; and
# each name the word gives, with the count of words it takes, added to `typed`. A long option
# that takes a value takes the next word; so does the last of short ones run together ("-np"),
# the letters before it taking none; a letter that takes one before the last takes the rest of
# the word.
_morvu_option() {
    local -i i
    REPLY=""
    if [[ $2 == --*=* ]]; then
        typed+=("${2%%=*}/1")
        return 0
    fi
    if [[ $2 == --* ]] || (( ${#2} <= 2 )); then
        _morvu_takes "$1" "$2"
        if [[ -n $REPLY ]]; then
            typed+=("$2/1")
            return 0
        fi
        _morvu_either "$1" "$2"
        if [[ -n $REPLY ]]; then
            either="$2"
            REPLY=""
            return 0
        fi
        typed+=("$2/0")
        return 0
    fi
    for (( i = 1; i < ${#2}; i++ )); do
        _morvu_takes "$1" "-${2:i:1}"
        if [[ -n $REPLY ]]; then
            typed+=("$REPLY/1")
            if (( i < ${#2} - 1 )); then REPLY=""; fi
            return 0
        fi
        typed+=("-${2:i:1}/0")
    done
    return 0
}

# The words after $1 that lead from the command $1 to a command the parser takes after the options
# typed before its word, in REPLY.
_morvu_fitting() {
    local key="$1" word kept=""
    shift
    for word; do
        _morvu_child "$key" "$word"
        _morvu_fits "$REPLY"
        if [[ -n $REPLY ]]; then kept+=" $word"; fi
    done
    REPLY="$kept"
    return 0
}

_morvu() {
    COMPREPLY=()
    local cur="${COMP_WORDS[COMP_CWORD]}" key="" word REPLY pending="" either="" ended="" option
    local -a typed=()
    local -i i arguments=0
    for (( i = 1; i < COMP_CWORD; i++ )); do
        word="${COMP_WORDS[i]}"
        if [[ -n $either ]]; then
            # Its value, unless the word names a subcommand or stands as an option; "--" is a value.
            option="$either"
            either=""
            _morvu_child "$key" "$word"
            if [[ $word == "=" || $word == "--" ]] || [[ $word != -?* && -z $REPLY ]]; then
                typed+=("$option/1")
                if [[ $word == "=" ]]; then pending="$option"; fi
                continue
            fi
            typed+=("$option/0")
        fi
        if [[ -n $pending ]]; then
            # bash makes "=" a word of its own: --platform=ios comes as three words.
            if [[ $word != "=" ]]; then pending=""; fi
        elif [[ -n $ended ]]; then
            arguments+=1
        elif [[ $word == "--" ]]; then
            ended=1
        elif [[ $word == -?* ]]; then
            _morvu_option "$key" "$word"
            if [[ $word != *=* ]]; then pending="$REPLY"; fi
        else
            _morvu_child "$key" "$word"
            if [[ -n $REPLY ]]; then
                # The root's own options say nothing of the commands below.
                if [[ -z $key ]]; then typed=(); fi
                key="$REPLY"
                arguments=0
            else
                arguments+=1
            fi
        fi
    done
    if [[ -n $either ]]; then typed+=("$either/0"); fi
    if [[ -n $pending ]]; then
        if [[ $cur == "=" ]]; then cur=""; fi
        _morvu_value "$key" "$pending" "$cur"
    elif [[ -z $ended && $cur == --*=* ]]; then
        option="${cur%%=*}"
        _morvu_value "$key" "$option" "${cur#*=}"
        COMPREPLY=("${COMPREPLY[@]/#/$option=}")
    elif [[ -z $ended && $cur == -* ]]; then
        _morvu_options "$key"
        _morvu_words "$cur" $REPLY
    else
        # No subcommand's word after an argument: the parser refuses the argument there.
        if [[ -z $ended ]] && (( arguments == 0 )); then
            _morvu_commands "$key"
            if (( ${#typed[@]} > 0 )); then _morvu_fitting "$key" $REPLY; fi
            _morvu_words "$cur" $REPLY
        fi
        _morvu_argument "$key" "$arguments" "$cur"
    fi
    return 0
}

complete -o nosort -F _morvu morvu
)";

// Passes each command key and word list through Format::shellWord, so a nested key such as "a b"
// (keys are joined with spaces) stays one word in a case pattern or a REPLY assignment.
std::string shellQuoted(const std::string& text) { return Format::shellWord(text); }

// Joins with single spaces and none at either end: {"a", "b"} gives "a b", and an empty list gives
// an empty string, which the callers test to leave out a case arm.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The call that completes a value of this kind; empty for free text.
std::string action(const Values& values, const std::string& cur) {
    // The text returned becomes the body of a case arm in _morvu_value or _morvu_argument, so
    // `cur` comes in already written as shell text ("\"$3\""), the word typed so far. For words
    // {a, b} the result is _morvu_words "$3" a b, which adds each of them that starts with $3 to
    // COMPREPLY.
    switch (values.kind) {
    // Free text gets no call, so bashScript writes no value arm for the option and COMPREPLY stays
    // empty.
    case Kind::text: return "";
    case Kind::words: return "_morvu_words " + cur + " " + joined(values.words);
    // With no extensions the call ends after the word, and _morvu_files offers every file. With
    // extensions it keeps folders and the files whose lower-cased name ends in "." plus one of
    // them, so extensions only match when given in lower case.
    case Kind::files: return "_morvu_files " + cur + (values.extensions.empty() ? "" : " " + joined(values.extensions));
    case Kind::folders: return "_morvu_folders " + cur;
    }
    return "";
}

} // namespace bash_detail

// Makes one pass over the tree and fills one string of case arms per lookup function. It then
// prints those functions ahead of the engine, which calls them by name and ends by registering
// _morvu for morvu.
std::string bashScript(const Tree& tree) {
    using namespace bash_detail;
    // Each string collects the arms of one generated function: children for _morvu_child, takes
    // for _morvu_takes, either for _morvu_either, values for _morvu_value, options for
    // _morvu_options, commands for _morvu_commands and arguments for _morvu_argument.
    std::string children, takes, either, values, options, commands, arguments;
    for (const auto& command : tree) {
        children += childArms(command);
        std::vector<std::string> offered;
        for (const auto& option : command.options) {
            const std::string names = optionPattern(command, option);
            // REPLY=$2 answers with the option word itself. A non-empty REPLY marks a match, and
            // _morvu_option's loop over run-together letters records the single letter that
            // matched ("-p/1").
            if (option.takesValue) takes += "    " + names + ") REPLY=$2 ;;\n";
            // An option marked `either` is built with takesValue false, so _morvu_option finds no
            // match in _morvu_takes and falls to _morvu_either; _morvu then settles it by the word
            // that follows.
            if (option.either) either += "    " + names + ") REPLY=$2 ;;\n";
            // A hidden option of the command's own gets neither a value arm nor an offer. An
            // option read from below is not offered after "-", but its values still complete.
            if (!option.shown && !option.below) continue;
            if (option.shown)
                for (const auto& name : option.names) offered.push_back(name);
            if (auto call = action(option.values, "\"$3\""); !call.empty()) values += "    " + names + ") " + call + " ;;\n";
        }
        // A command without shown options gets no arm, so _morvu_options leaves REPLY empty and a
        // word starting with "-" completes to nothing.
        if (!offered.empty()) options += "    " + shellQuoted(command.key) + ") REPLY=" + shellQuoted(joined(offered)) + " ;;\n";
        std::vector<std::string> words;
        for (const auto& sub : command.subcommands)
            if (sub.shown) words.push_back(sub.word);
        // Only shown subcommand words are offered after _morvu_commands. A command with none gets
        // no arm and leaves REPLY empty.
        if (!words.empty()) commands += "    " + shellQuoted(command.key) + ") REPLY=" + shellQuoted(joined(words)) + " ;;\n";
        // The lambda passes the same call texts to argumentArms, with "$3" standing for the
        // argument's word as _morvu_argument receives it.
        arguments += argumentArms(command, [](const Values& values) { return action(values, "\"$3\""); });
    }
    // Each lookup clears REPLY before its case, so a key without an arm answers empty rather than
    // keeping an earlier answer. _morvu_value and _morvu_argument leave REPLY alone because they
    // add to COMPREPLY instead. The engine goes last, so its `complete` line runs once every
    // function is defined.
    return "# bash completion for morvu, written by morvu --generate-completion-script bash.\n"
           "# Load it from ~/.bashrc: source <(morvu --generate-completion-script bash)\n"
           "\n"
           "# The command a word leads to from another, in REPLY (empty: none).\n"
           "_morvu_child() {\n    REPLY=\"\"\n    case \"$1|$2\" in\n" + children + "    esac\n    return 0\n}\n"
           "\n"
           "# The option, in REPLY, when it is one of the command's that take a value; else empty.\n"
           "_morvu_takes() {\n    REPLY=\"\"\n    case \"$1|$2\" in\n" + takes + "    esac\n    return 0\n}\n"
           "\n"
           "# The option, in REPLY, when the commands below the command read it as a switch and with a value.\n"
           "_morvu_either() {\n    REPLY=\"\"\n    case \"$1|$2\" in\n" + either + "    esac\n    return 0\n}\n"
           "\n" +
           fitsFunctions(tree) +
           "\n"
           "# The values of an option: the command, the option and the word so far.\n"
           "_morvu_value() {\n    case \"$1|$2\" in\n" + values + "    esac\n    return 0\n}\n"
           "\n"
           "# The values of an argument: the command, the argument's place and the word so far.\n"
           "_morvu_argument() {\n    case \"$1\" in\n" + arguments + "    esac\n    return 0\n}\n"
           "\n"
           "# The options a command offers, in REPLY.\n"
           "_morvu_options() {\n    REPLY=\"\"\n    case \"$1\" in\n" + options + "    esac\n    return 0\n}\n"
           "\n"
           "# The subcommands a command offers, in REPLY.\n"
           "_morvu_commands() {\n    REPLY=\"\"\n    case \"$1\" in\n" + commands + "    esac\n    return 0\n}\n" +
           engine;
}

} // namespace morvu::Completion
