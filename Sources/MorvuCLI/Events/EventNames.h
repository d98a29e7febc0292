#pragma once
// The vocabularies of an in-app event's badge, purpose and priority: the words users type
// (live-event, new-users, high), the service's values (liveevent, attractnewusers, high) and the
// words people read (live event, new users).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace morvu::EventNames {

// The badge words users type, in the order help texts and refusals list them.
inline constexpr std::array<std::string_view, 7> badges{
    "live-event", "premiere", "challenge", "competition", "new-season", "major-update", "special-event"};

// The purposes: the word users type and the service's value.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> purposes{{
    {"everyone", "appropriateforallusers"},
    {"new-users", "attractnewusers"},
    {"active-users", "keepactiveusersinformed"},
    {"lapsed-users", "bringbacklapsedusers"},
}};

// The text lower-cased (full Unicode) with only its letters kept: digits, spaces, hyphens and
// all punctuation dropped. A character whose first code point is alphabetic is kept whole.
std::string plain(std::string_view word);

// The service value of a badge, purpose or priority word, or none when the word is none of them.
std::optional<std::string> badge(std::string_view word);
std::optional<std::string> purpose(std::string_view word);
std::optional<std::string> priority(std::string_view word);

// Words for people of a service value; a value outside the vocabulary comes back unchanged.
std::string badgeWords(std::string_view value);
std::string purposeWords(std::string_view value);

} // namespace morvu::EventNames
