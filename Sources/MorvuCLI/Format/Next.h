#pragma once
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
};

namespace Format {
// The answer pretty-printed with its follow-up commands merged in as `next` members.
std::string json(std::string_view bytes, const Next& next);
} // namespace Format

} // namespace morvu
