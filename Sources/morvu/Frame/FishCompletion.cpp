// The fish script: fish's own `complete` entries, each under the condition that the words before
// the cursor lead to its command. The words are read once a Tab, through the tables of the command
// tree, and each entry tests what was read with a builtin.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Format/Format.h"
#include "morvu/Frame/CompletionTree.h"

namespace morvu::Completion {

namespace fish_detail {

// The script puts this text after the table functions (__morvu_child, __morvu_takes and the others
// it calls) and before the entries. Its closing `complete -c morvu -f` turns off fish's file
// completion for morvu, so files are offered only by entries that ask for them, through -F or
// __morvu_files.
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

# Reads the words before the cursor, once a line, into the globals the entries' conditions test.
# Every entry's first condition is `__morvu_read`, the same text for all: fish runs a condition's
# text once a completion and tests an entry's conditions in their order, stopping at the first that
# fails, so this runs once a Tab, before any other, and always holds. The second tests the family
# of the entry's command against __morvu_family, the first word of the key of the command the words
# lead to (empty at the root): each text runs once, but the few hundred texts of all the commands
# would take most of a Tab, so only the entries of that family go on to the third, a builtin's test
# of one of these lists. Each holds the keys its entries hold at, or none (the root's key is the
# empty string, so an empty key is no "none"):
#   __morvu_options    the command the words lead to, while its options still count: no "--" before;
#   __morvu_fitting    the subcommands whose word may come at the cursor: no "--", no argument
#                      before (the parser refuses an argument there), the word no option's value,
#                      and the parser taking the options typed before it;
#   __morvu_values     "key|option" for each option whose value the word at the cursor is, typed
#                      right before it or before the "=" in the word itself (both may hold), no "--"
#                      before;
#   __morvu_argument   the command whose argument the word at the cursor is: no option's value;
#   __morvu_arguments  and how many arguments it has before it.
function __morvu_read
    # The line whole, its line breaks and all: a line with a line break in it is not the line with
    # a space there.
    set -l line (commandline -pc | string collect -N)
    if set -q __morvu_line; and test "$__morvu_line" = "$line"
        return 0
    end
    set -l key ''
    set -l arguments 0
    set -l pending 0
    set -l option ''
    set -l either ''
    set -l ended 0
    # Each option typed after the family's word, with the count of words it takes ("--app/1").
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
    set -g __morvu_family (string replace -r -- ' .*' '' "$key")
    set -g __morvu_options
    set -g __morvu_fitting
    set -g __morvu_values
    set -g __morvu_argument
    set -g __morvu_arguments $arguments
    test $pending = 0; and set -g __morvu_argument $key
    test $ended = 0; or return 0
    set -g __morvu_options $key
    test $pending = 1; and set -ga __morvu_values "$key|$option"
    set -l token (commandline -ct)
    string match -q -- '*=*' "$token"; and set -ga __morvu_values "$key|"(string replace -r -- '=.*' '' "$token")
    test $pending = 0; and test $arguments = 0; or return 0
    set -l subcommands (__morvu_subcommands "$key")
    set -q subcommands[1]; or return 0
    # After no option typed before the word, or one asking for help (the help of the last command
    # named, whatever the others), every one.
    if not set -q typed[1]; or __morvu_help $typed
        set -g __morvu_fitting $subcommands
        return 0
    end
    # The root's own options stay where they are: after any but help, the parser refuses a family.
    test -n "$key"; or return 0
    # Else the parser takes the options typed before a subcommand's word only where the last command
    # named reads each as typed (its name, with as many words): those leading to a command that reads
    # them all.
    set -l commands (__morvu_readers $typed[1])
    set -l seen $typed[1]
    for name in $typed[2..-1]
        set -q commands[1]; or break
        contains -- $name $seen; and continue
        set -a seen $name
        set -l readers (__morvu_readers $name)
        set -l kept
        for command in $commands
            contains -- $command $readers; and set -a kept $command
        end
        set commands $kept
    end
    set -q commands[1]; or return 0
    set -l below ''
    test -n "$key"; and set below "$key "
    set -g __morvu_fitting (string match -r -- '^'(string escape --style=regex -- $below)'[^ ]+' $commands)
    return 0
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

# Each entry below stands under three conditions: the words read, the family they lead into, and its
# own test of what was read (see __morvu_read).
)";

// fish loads a completions file again when it changes (after an update of morvu), beside what it
// loaded before. What a morvu script set up before (its entries, its functions, the globals of a
// reading, which another script's may mistake for its own) goes first, so only this one answers.
const char* forgetting = R"(complete -c morvu -e
functions -e (functions -a | string match -- '__morvu_*')
set -l earlier (set -gn | string match -- '__morvu_*')
set -q earlier[1]; and set -eg $earlier

)";

// Removes every backslash from the text, then quotes what is left through Format::shellWord. Text
// that does hold a backslash loses it.
std::string shellQuoted(const std::string& text) {
    // Inside fish's single quotes a backslash escapes; none of the texts needs one.
    std::string plain;
    for (char c : text)
        if (c != '\\') plain.push_back(c);
    return Format::shellWord(plain);
}

// Joins the words with single spaces; no words give the empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The switches that complete a value of this kind; a value of free text completes to nothing.
std::string action(const Values& values) {
    // An empty result means "offer nothing", and the callers skip such entries. The -k switch
    // keeps the candidates in the order given instead of fish's sorting. Files of any kind use -F,
    // fish's own file completion. Files with extensions go through __morvu_files in a command
    // substitution that fish runs at completion time. For example, extensions "ipa" and "zip" give
    // -k -a '(__morvu_files ipa zip)'.
    switch (values.kind) {
    case Kind::text: return "";
    case Kind::words: return " -k -a " + shellQuoted(joined(values.words));
    case Kind::files:
        if (values.extensions.empty()) return " -F";
        return " -k -a " + shellQuoted("(__morvu_files " + joined(values.extensions) + ")");
    case Kind::folders: return " -k -a '(__morvu_files --folders)'";
    }
    // Reached only for a value outside the enumerators; it gives "offer nothing".
    return "";
}

// The conditions of an entry of the command `key`: the words read (`__morvu_read`), the family they
// lead into, and `test`, a builtin's test of what was read. Fish runs each condition's text once a
// completion and stops at the first that fails, so the tests run only for the family at hand.
std::string when(const std::string& key, const std::string& test) {
    // The family is the key up to its first space; find gives npos for a one-word key, and substr
    // then keeps the whole key. For example, "builds upload" gives "builds", "builds" gives
    // "builds", and the root's "" gives "". That matches __morvu_family, which is empty at the
    // root.
    const std::string family = key.substr(0, key.find(' '));
    // For example, key "builds upload" and test `contains -- "builds upload" $__morvu_options`
    // give -n __morvu_read -n 'test "$__morvu_family" = "builds"' -n followed by the quoted test.
    return "-n __morvu_read -n " + shellQuoted("test \"$__morvu_family\" = \"" + family + "\"") + " -n " + shellQuoted(test);
}

// The test that `key`, or "key|option", is one of a list `__morvu_read` sets.
std::string among(const std::string& key, const std::string& list) { return "contains -- \"" + key + "\" $" + list; }

// The `case` arm of a table: its patterns and what it prints, one a line.
std::string arm(const std::string& patterns, const std::vector<std::string>& lines) {
    // printf repeats its format for each argument, so every line prints on its own. For example,
    // arm("'x'", {"a", "b"}) prints a, then b, when $key matches 'x'.
    std::string out = "        case " + patterns + "\n            printf '%s\\n'";
    for (const auto& line : lines) out += " " + shellQuoted(line);
    return out + "\n";
}

} // namespace fish_detail

// One pass over the tree fills the tables the shell functions switch on and the `complete`
// entries. The text is then put together in this order: forgetting, table functions, engine,
// entries.
std::string fishScript(const Tree& tree) {
    using namespace fish_detail;
    std::string children, takes, either, subcommands, readers, help, entries;
    // These are the case patterns of __morvu_help; when there are none, the function gets no case
    // and always returns 1.
    for (const auto& name : helpReads(tree)) help += " " + shellQuoted(name);
    // Each way of reading an option typed before a subcommand's word ("name/count"), with the commands
    // that read it so, in the order first read.
    std::vector<std::pair<std::string, std::vector<std::string>>> readBy;
    // Each command is in tree order, root first, so every list of keys holds a command before the
    // commands below it.
    for (const auto& command : tree) {
        for (const auto& name : command.reads) {
            auto at = std::find_if(readBy.begin(), readBy.end(), [&name](const auto& entry) { return entry.first == name; });
            if (at == readBy.end()) at = readBy.insert(readBy.end(), {name, {}});
            at->second.push_back(command.key);
        }
    }
    // Each arm prints the commands that read the name as typed. __morvu_read narrows its
    // candidates to the commands common to every name typed.
    for (const auto& [name, keys] : readBy) readers += arm(shellQuoted(name), keys);
    for (const auto& command : tree) {
        std::vector<std::string> shown;
        // Every word, hidden ones and aliases included, gets a __morvu_child arm, so reading
        // follows a typed hidden subcommand. Only shown keys go into `shown`, and each key goes in
        // once, since a name and its aliases share a key.
        for (const auto& sub : command.subcommands) {
            // An example arm is case 'builds|upload' followed by echo 'builds upload'.
            children +=
                "        case " + shellQuoted(command.key + "|" + sub.word) + "\n            echo " + shellQuoted(sub.key) + "\n";
            if (sub.shown && std::find(shown.begin(), shown.end(), sub.key) == shown.end()) shown.push_back(sub.key);
        }
        // A command with no shown subcommand gets no arm, so __morvu_subcommands prints nothing
        // for it. __morvu_read then leaves __morvu_fitting empty.
        if (!shown.empty()) subcommands += arm(shellQuoted(command.key), shown);
        // Each shown word, aliases included, is offered with its description wherever its key is
        // in __morvu_fitting.
        for (const auto& sub : command.subcommands)
            if (sub.shown)
                entries += "complete -c morvu " + when(command.key, among(sub.key, "__morvu_fitting")) + " -a " +
                           shellQuoted(sub.word) + " -d " + shellQuoted(sub.about) + "\n";
        for (const auto& option : command.options) {
            // Each name gets a pattern "key|name", and a match returns 0. A name with no arm falls
            // out of the switch to the function's `return 1`. An option that takes a value goes to
            // __morvu_takes, and one read either way goes to __morvu_either.
            if (option.takesValue || option.either) {
                std::string names;
                for (const auto& name : option.names) names += " " + shellQuoted(command.key + "|" + name);
                (option.takesValue ? takes : either) += "        case" + names + "\n            return 0\n";
            }
            // These entries are keyed by the option's first name only, and they need
            // __morvu_values to hold "key|name". A below option whose value is free text gets no
            // entry.
            if (option.below && option.values.kind != Kind::text) {
                // Never offered: only its value completes, where it stands right before the cursor.
                const std::string& name = option.names.front();
                // Fish's -l takes the long name without "--" and -s the letter without "-". -r
                // says the option needs a value, and -x adds that files aren't offered. So only
                // files of any kind keep -r, which leaves fish's file completion to -F from
                // `action`.
                entries += "complete -c morvu " + when(command.key, among(command.key + "|" + name, "__morvu_values")) +
                           (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1)) +
                           (option.values.kind == Kind::files && option.values.extensions.empty() ? " -r" : " -x") +
                           action(option.values) + "\n";
            }
            // A hidden option still has its takes and either arms and its value entry written
            // above, so the reading skips its value, but it gets no entry of its own.
            if (!option.shown) continue;
            // One entry lists every name of the option and holds while its command's options still
            // count, that is, with no "--" typed.
            std::string line = "complete -c morvu " + when(command.key, among(command.key, "__morvu_options"));
            for (const auto& name : option.names)
                line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
            // A switch gets neither -r nor -x, so fish may offer it with no value after it.
            if (option.takesValue) line += option.values.kind == Kind::files && option.values.extensions.empty() ? " -r" : " -x";
            line += action(option.values);
            entries += line + " -d " + shellQuoted(option.about) + "\n";
        }
        // __morvu_arguments is the count of arguments typed before the cursor, so the argument at
        // index k completes when that count equals k. For example, index 1 gives "-eq 1". A
        // repeating last argument at index 2 gives "-ge 2", so it covers every later place as
        // well.
        for (std::size_t k = 0; k < command.arguments.size(); ++k) {
            const auto& argument = command.arguments[k];
            auto switches = action(argument.values);
            if (switches.empty()) continue;
            // The last argument may take every word from its place on.
            bool from = argument.repeats && k + 1 == command.arguments.size();
            const std::string place = std::string(from ? "-ge " : "-eq ") + std::to_string(k);
            entries += "complete -c morvu " +
                       when(command.key, among(command.key, "__morvu_argument") + "; and test $__morvu_arguments " + place) +
                       switches + "\n";
        }
    }
    // The forgetting text comes first, so entries, functions and globals from a script fish loaded
    // before are removed before this one defines its own. __morvu_child ends with a catch-all that
    // prints nothing and returns 1, so __morvu_read sees an empty child and counts the word as an
    // argument.
    return std::string("# fish completion for morvu, written by morvu --generate-completion-script fish.\n"
                       "# Save it where fish looks: morvu --generate-completion-script fish > "
                       "~/.config/fish/completions/morvu.fish\n"
                       "\n") +
           forgetting +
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
           "# The subcommands of a command that are offered, one a line.\n"
           "function __morvu_subcommands --argument-names key\n    switch \"$key\"\n" + subcommands + "    end\nend\n"
           "\n"
           "# The commands that read an option typed before their word as typed (\"name/count\"), one a line.\n"
           "function __morvu_readers --argument-names name\n    switch \"$name\"\n" + readers + "    end\nend\n"
           "\n"
           "# Whether one of the options typed (\"name/count\" each) asks for help.\n"
           "function __morvu_help\n    for name in $argv\n        switch $name\n" +
           (help.empty() ? "" : "            case" + help + "\n                return 0\n") +
           "        end\n    end\n    return 1\nend\n" +
           engine + entries;
}

} // namespace morvu::Completion
