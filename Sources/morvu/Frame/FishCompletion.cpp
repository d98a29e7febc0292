// The fish script: fish's own `complete` entries, each under the condition that the words before
// the cursor lead to its command, read through the tables of the command tree.
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace fish_detail {

const char* engine = R"(
# Reads an option's word typed after the command: first "pending:" and the option whose value the
# word after it is (nothing: none), or "either:" and one that the commands below read either way;
# then each name the word gives, with the count of words it takes ("--app/1"). A long option that
# takes a value takes the next word; so does the last of short ones run together ("-np"), the
# letters before it taking none; a letter that takes one before the last takes the rest of the
# word.
function __morvu_option --argument-names key word
    if string match -q -- '--*=*' $word
        echo pending:
        string replace -r -- '=.*' '/1' $word
        return 0
    end
    if string match -q -- '--*' $word; or test (string length -- $word) -le 2
        if __morvu_takes "$key" $word
            echo pending:$word
            echo $word/1
        else if __morvu_either "$key" $word
            echo either:$word
        else
            echo pending:
            echo $word/0
        end
        return 0
    end
    set -l letters (string split '' -- (string sub -s 2 -- $word))
    set -l taken
    for k in (seq (count $letters))
        if __morvu_takes "$key" -$letters[$k]
            if test $k = (count $letters)
                echo pending:-$letters[$k]
            else
                echo pending:
            end
            printf '%s\n' $taken -$letters[$k]/1
            return 0
        end
        set -a taken -$letters[$k]/0
    end
    echo pending:
    string join \n -- $taken
end

# Whether the subcommand $argv[1] of the command the words lead to may come after the options typed
# before it: some command it leads to, itself included, reads each as typed (its name, with as
# many words). The parser takes the options typed before a subcommand's word only where the last
# command named reads them so.
function __morvu_fits
    set -l typed (__morvu_state)[6..-1]
    for name in $typed
        # The help of the last command named, whatever the other words.
        __morvu_help $name; and return 0
    end
    for command in (__morvu_under $argv[1])
        set -l reads (__morvu_reads $command)
        set -l fits 1
        for name in $typed
            if not contains -- $name $reads
                set fits 0
                break
            end
        end
        test $fits = 1; and return 0
    end
    return 1
end

# The words before the cursor: how many arguments the command has so far, whether "--" has
# ended the options (1 or 0), whether the word at the cursor is an option's value (1 or 0), the
# command, the option whose value it is (empty where none), then each option typed after the
# family's word with the count of words it takes ("--app/1").
function __morvu_state
    set -l line (commandline -pc)
    if set -q __morvu_line; and test "$__morvu_line" = "$line"
        printf '%s\n' $__morvu_read
        return
    end
    set -l key ''
    set -l arguments 0
    set -l pending 0
    set -l option ''
    set -l either ''
    set -l ended 0
    set -l typed
    for word in (commandline -opc)[2..-1]
        if test -n "$either"
            # Its value, unless the word names a subcommand or stands as an option; "--" is a value.
            if test "$word" = --; or begin; not string match -qr -- '^-.' $word; and not __morvu_child "$key" $word >/dev/null; end
                set -a typed $either/1
                set either ''
                continue
            end
            set -a typed $either/0
            set either ''
        end
        if test $pending = 1
            set pending 0
        else if test $ended = 1
            set arguments (math $arguments + 1)
        else if test "$word" = --
            set ended 1
        else if string match -qr -- '^-.' $word
            set -l read (__morvu_option "$key" $word)
            set -a typed $read[2..-1]
            if string match -q -- 'either:*' $read[1]
                set either (string sub -s 8 -- $read[1])
            else if test "$read[1]" != pending:; and not string match -q -- '*=*' $word
                set pending 1
                set option (string sub -s 9 -- $read[1])
            end
        else
            set -l child (__morvu_child "$key" $word)
            if test -n "$child"
                # The root's own options say nothing of the commands below.
                test -z "$key"; and set typed
                set key $child
                set arguments 0
            else
                set arguments (math $arguments + 1)
            end
        end
    end
    test -n "$either"; and set -a typed $either/0
    set -g __morvu_line "$line"
    if test $pending = 0
        set option ''
    end
    set -g __morvu_read $arguments $ended $pending $key $option $typed
    printf '%s\n' $__morvu_read
end

# Whether the words lead to the command and its options still count: no "--" before.
function __morvu_at --argument-names key
    set -l state (__morvu_state)
    test "$state[4]" = "$key"; and test $state[2] = 0
end

# Whether the words lead to the command and a subcommand word may come: no "--" and no argument
# before (the parser refuses an argument there), and the word at the cursor no option's value.
function __morvu_command --argument-names key
    set -l state (__morvu_state)
    test "$state[4]" = "$key"; and test $state[2] = 0; and test $state[3] = 0; and test $state[1] = 0
end

# Whether the word at the cursor is the value of the option, typed after the words that lead to
# the command or after the option's "=", before any "--".
function __morvu_value --argument-names key option
    set -l state (__morvu_state)
    test "$state[4]" = "$key"; and test $state[2] = 0; or return 1
    test "$state[5]" = "$option"; or string match -q -- "$option=*" (commandline -ct)
end

# Whether the words lead to the command, the word at the cursor being its argument after so many
# others (N+ for at least N), and no option's value.
function __morvu_argument --argument-names key argument
    set -l state (__morvu_state)
    test "$state[4]" = "$key"; and test $state[3] = 0; or return 1
    if string match -q -- '*+' $argument
        test $state[1] -ge (string trim -r -c + -- $argument)
    else
        test $state[1] -eq $argument
    end
end

# Folders, and the files ending in one of the extensions given (any file when none is); with
# --folders first, folders only. The paths come from fish's own file completion, so the word is
# read as fish reads it: escaped spaces, quotes, ~. An option's "--name=" before the word is left
# out: fish puts it back in front of each value.
function __morvu_files
    set -l folders 0
    if test "$argv[1]" = --folders
        set folders 1
        set -e argv[1]
    end
    set -l token (commandline -ct)
    set token (string replace -r -- '^--[^=]*=' '' "$token")
    for path in (complete -C "__morvu_no_such_command $token" | string replace -r -- '\t.*' '')
        if string match -q -- '*/' $path
            echo $path
        else if test $folders = 1
            continue
        else if test (count $argv) -eq 0
            echo $path
        else
            for extension in $argv
                if string match -qi -- "*.$extension" $path
                    echo $path
                    break
                end
            end
        end
    end
end

complete -c morvu -f
)";

std::string shellQuoted(const std::string& text) {
    // Inside fish's single quotes a backslash escapes; none of the texts needs one.
    std::string plain;
    for (char c : text)
        if (c != '\\') plain.push_back(c);
    return Format::shellWord(plain);
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The switches that complete a value of this kind; a value of free text completes to nothing.
std::string action(const Values& values) {
    switch (values.kind) {
    case Kind::text: return "";
    case Kind::words: return " -k -a " + shellQuoted(joined(values.words));
    case Kind::files:
        if (values.extensions.empty()) return " -F";
        return " -k -a " + shellQuoted("(__morvu_files " + joined(values.extensions) + ")");
    case Kind::folders: return " -k -a '(__morvu_files --folders)'";
    }
    return "";
}

// The condition of an entry: `test` (__morvu_at, __morvu_command, __morvu_fits or __morvu_argument) of the
// command, and of the argument's place where there is one.
std::string when(const std::string& test, const std::string& key, const std::string& argument = "") {
    std::string call = test + " \"" + key + "\"";
    if (!argument.empty()) call += " " + argument;
    return "-n " + shellQuoted(call);
}

} // namespace fish_detail

std::string fishScript(const Tree& tree) {
    using namespace fish_detail;
    std::string children, takes, either, reads, under, help, entries;
    for (const auto& name : helpReads(tree)) help += " " + shellQuoted(name);
    for (const auto& command : tree) {
        for (const auto& sub : command.subcommands)
            children += "        case " + shellQuoted(command.key + "|" + sub.word) + "\n            echo " + shellQuoted(sub.key) + "\n";
        for (const auto& sub : command.subcommands)
            if (sub.shown)
                // Two conditions: fish tests the first, the same for every subcommand, only once.
                entries += "complete -c morvu " + when("__morvu_command", command.key) + " " + when("__morvu_fits", sub.key) +
                           " -a " + shellQuoted(sub.word) + " -d " + shellQuoted(sub.about) + "\n";
        if (!command.reads.empty()) {
            reads += "        case " + shellQuoted(command.key) + "\n            printf '%s\\n'";
            for (const auto& name : command.reads) reads += " " + shellQuoted(name);
            reads += "\n";
        }
        if (!command.under.empty()) {
            under += "        case " + shellQuoted(command.key) + "\n            printf '%s\\n'";
            for (const auto& key : command.under) under += " " + shellQuoted(key);
            under += "\n";
        }
        for (const auto& option : command.options) {
            if (option.takesValue || option.either) {
                std::string names;
                for (const auto& name : option.names) names += " " + shellQuoted(command.key + "|" + name);
                (option.takesValue ? takes : either) += "        case" + names + "\n            return 0\n";
            }
            if (option.below && option.values.kind != Kind::text) {
                // Never offered: only its value completes, where it stands right before the cursor.
                const std::string& name = option.names.front();
                entries += "complete -c morvu " + when("__morvu_value", command.key, name) +
                           (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1)) +
                           (option.values.kind == Kind::files && option.values.extensions.empty() ? " -r" : " -x") +
                           action(option.values) + "\n";
            }
            if (!option.shown) continue;
            std::string line = "complete -c morvu " + when("__morvu_at", command.key);
            for (const auto& name : option.names)
                line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
            if (option.takesValue) line += option.values.kind == Kind::files && option.values.extensions.empty() ? " -r" : " -x";
            line += action(option.values);
            entries += line + " -d " + shellQuoted(option.about) + "\n";
        }
        for (std::size_t k = 0; k < command.arguments.size(); ++k) {
            const auto& argument = command.arguments[k];
            auto switches = action(argument.values);
            if (switches.empty()) continue;
            bool last = k + 1 == command.arguments.size();
            std::string place = std::to_string(k) + (argument.repeats && last ? "+" : "");
            entries += "complete -c morvu " + when("__morvu_argument", command.key, place) + switches + "\n";
        }
    }
    return "# fish completion for morvu, written by morvu --generate-completion-script fish.\n"
           "# Save it where fish looks: morvu --generate-completion-script fish > "
           "~/.config/fish/completions/morvu.fish\n"
           "\n"
           "# The command a word leads to from another.\n"
           "function __morvu_child --argument-names key word\n    switch \"$key|$word\"\n" + children +
           "        case '*'\n            return 1\n    end\nend\n"
           "\n"
           "# Whether an option of a command takes a value.\n"
           "function __morvu_takes --argument-names key option\n    switch \"$key|$option\"\n" + takes +
           "    end\n    return 1\nend\n"
           "\n"
           "# Whether the commands below a command read the option as a switch and with a value.\n"
           "function __morvu_either --argument-names key option\n    switch \"$key|$option\"\n" + either +
           "    end\n    return 1\nend\n"
           "\n"
           "# How a command reads the options typed before its word: \"name/count\", one a line.\n"
           "function __morvu_reads --argument-names key\n    switch \"$key\"\n" + reads + "    end\nend\n"
           "\n"
           "# The commands that may be the last named from a command on, one a line.\n"
           "function __morvu_under --argument-names key\n    switch \"$key\"\n" + under + "    end\nend\n"
           "\n"
           "# Whether an option typed (\"name/count\") asks for help.\n"
           "function __morvu_help\n    switch $argv[1]\n" + (help.empty() ? "" : "        case" + help + "\n            return 0\n") +
           "    end\n    return 1\nend\n" +
           engine + entries;
}

} // namespace morvu::Completion
