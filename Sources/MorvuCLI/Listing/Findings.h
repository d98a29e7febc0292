#pragma once
// What a check found: one thing, at one of three levels, named by the rule that found it, tied to
// a listing language where it concerns one, told in one sentence. The release check and the
// listing validation both report lists of these, and the three operations below turn a finished
// list into a report's table, its verdict and its closing line.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu {

struct Finding {
    // error fails a check; warning fails it only with --strict; note never does. Ordered
    // error < warning < note, the order in which reports list them.
    struct Level {
        enum Case { error, warning, note };
        Case value = error;

        constexpr Level() = default;
        constexpr Level(Case c) : value(c) {}
        bool operator==(const Level&) const = default;
        auto operator<=>(const Level&) const = default;

        // Exactly "error", "warning" or "note"; any other word gives nothing.
        static std::optional<Level> fromRaw(std::string_view word);
        std::string_view rawValue() const;

        static Level decode(const Json& j);
        Json encode() const { return std::string(rawValue()); }
    };

    Level level;
    std::string rule;                  // one lower-case word, as "limit" or "url"
    std::optional<std::string> locale; // the listing language, as "en-US"; none for the whole app
    std::string message;

    bool operator==(const Finding&) const = default;

    // {"level", "rule", "locale" (left out when none), "message"}.
    static constexpr auto wireFields() {
        return std::tuple{
            Field{"level", &Finding::level},
            Field{"rule", &Finding::rule},
            Field{"locale", &Finding::locale},
            Field{"message", &Finding::message},
        };
    }
};

namespace Findings {

// The header Level, Rule, Language, Message and one row per finding, in the order given; a
// finding without a language has an empty cell there.
Table table(const std::vector<Finding>& findings);

// Whether the findings fail a check: any error, or with `strict` any warning.
bool fails(const std::vector<Finding>& findings, bool strict);

// The closing line of a check that passes: "✓ " + `ready` + ", with 2 warnings" when there are
// warnings + "."; nothing when the findings fail it. `ready` is a sentence without its full stop.
std::optional<std::string> summary(const std::vector<Finding>& findings, std::string_view ready, bool strict);

} // namespace Findings

} // namespace morvu
