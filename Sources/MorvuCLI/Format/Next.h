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
    // Whether a text can name an item in a command to paste, or a command line can be suggested.
    // No shell word holds a NUL: the shell ends the word there, and the command would reach
    // another item, or none. Format::shellWord keeps such a NUL as it stands, so every line built
    // from that word holds it too and is left out wherever next commands go: the `next` members of
    // JSON answers (Format::json), the needs (Next::matched, Next::commandsFor) and, checked by
    // each, the hints for people. A family whose item has another handle names it by that one
    // instead (an event or an offer by its ID).
    static bool canName(std::string_view text);

    // A hint for people: `before` + the line + `after` when the line can be pasted
    // (Next::canName), else nothing at all ("\nNext: " + a command, or no hint).
    static std::string hint(std::string_view before, std::string_view line, std::string_view after = {});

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
    // Each need's command under its key; of two needs with one key the first stays, and a need
    // whose words can't be pasted (Next::canName) is left out. (Named apart
    // from the member `commands`, which C++ will not let a function share.)
    static Commands commandsFor(const std::vector<Need>& needs, std::int64_t app);

    // The needs of one kind of item: the service's word for what is missing, and the need it
    // stands for.
    struct NeedRow {
        std::string_view missing;
        Need need;
    };
    // The rows that match the item's `missing` words, in the order of that list; unknown words
    // are dropped, and so is a row whose words can't be pasted (Next::canName): the item still
    // lacks it, but no command can be suggested for it.
    static std::vector<Need> matched(const std::vector<std::string>& missing, const std::vector<NeedRow>& table);
    // Whether the word is one of the words.
    static bool among(std::string_view word, std::initializer_list<std::string_view> words);

    // The action maps of each answer model live with that model's subsystem, in namespace
    // NextFor (NextFor::version, NextFor::product, NextFor::needs, …).
};

namespace Format {
// The answer pretty-printed with its follow-up commands merged in as `next` members. A command
// line that can't be pasted (Next::canName) is left out, and a map left empty adds no member.
std::string json(std::string_view bytes, const Next& next);
} // namespace Format

} // namespace morvu
