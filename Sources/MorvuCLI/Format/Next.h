#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvu {

// The follow-up commands that travel with a JSON answer: an action map for the answer as a
// whole and, for a listing, one action map per listed element.
struct Next {
    using Commands = std::map<std::string, std::string>;

    struct Each {
        std::string key;               // the member of the answer that holds the listed elements
        std::vector<Commands> commands; // the i-th map belongs to the i-th element
    };

    // One thing an item still lacks: a phrase for people and the command that supplies it.
    struct Need {
        std::string key;
        std::string label;
        std::string words;
        bool operator==(const Need&) const = default;
    };

    Commands commands;
    std::optional<Each> each;

    Next() = default;
    explicit Next(Commands c) : commands(std::move(c)) {}
    Next(Commands c, std::optional<std::string> key, std::vector<Commands> perElement) : commands(std::move(c)) {
        if (key) each = Each{*key, std::move(perElement)};
    }

    // The builders below make complete command lines that paste into a shell: every value that
    // came from the service or the user is quoted by Format::shellWord.

    // One word a command acts on: a text from the service or the user, quoted by
    // Format::shellWord, or a blank for the user to fill in ("<file>"), written as it stands.
    struct Item {
        std::string_view text;
        bool blank = false;
        Item(std::string_view t) : text(t) {}
        Item(const std::string& t) : text(t) {}
        Item(const char* t) : text(t) {}
    };
    static Item blank(std::string_view text);
    // Whether a text can name an item in a command to paste. No shell word holds a NUL: the shell
    // ends the word there, and the command would reach another item, or none. An item whose name
    // can't is named by its ID instead; an item without an ID gets no such command.
    static bool canName(std::string_view text);

    // The command words, the items, then the options: "events set Launch --ends <time>". An item
    // that starts with "-" would be read as an option (and "--help" would print help), so then the
    // options come first and "--" stands before the items: "events set --ends <time> -- -x".
    static std::string words(std::string_view command, std::initializer_list<Item> items,
                             std::string_view options = {});
    // The line with more options: before the "--" that ends a line's options, else at its end.
    static std::string withOptions(std::string_view line, std::string_view options);

    // "morvu " + the words, " --platform P" for a platform other than ios, then " --app ID"
    // (all before a "--" of the words).
    static std::string command(std::string_view words, std::int64_t app,
                               const std::optional<std::string>& platform = std::nullopt);
    // Each need's command under its key; of two needs with one key the first stays. (Named apart
    // from the member `commands`, which C++ will not let a function share.)
    static Commands commandsFor(const std::vector<Need>& needs, std::int64_t app);

    // The needs of one kind of item: the service's word for what is missing, and the need it
    // stands for.
    struct NeedRow {
        std::string_view missing;
        Need need;
    };
    // The rows that match the item's `missing` words, in the order of that list; unknown words
    // are dropped.
    static std::vector<Need> matched(const std::vector<std::string>& missing, const std::vector<NeedRow>& table);
    // Whether the word is one of the words.
    static bool among(std::string_view word, std::initializer_list<std::string_view> words);

    // The action maps of each answer model live with that model's subsystem, in namespace
    // NextFor (NextFor::version, NextFor::product, NextFor::needs, …).
};

namespace Format {
// The answer pretty-printed with its follow-up commands merged in as `next` members.
std::string json(std::string_view bytes, const Next& next);
} // namespace Format

} // namespace morvu
