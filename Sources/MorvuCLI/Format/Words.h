#pragma once
// English word helpers for sentences that name several things or whose things: parts joined,
// lists with a final conjunction, possessives, a count of languages that reads well in a
// sentence, and a sentence's first letter in upper case.
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Format {

// The parts with `between` between every two of them: ("a", "b") and ", " give "a, b".
std::string joined(const std::vector<std::string>& parts, std::string_view between);

// Names several things in one English sentence: "x", "x and y", "x, y and z" (or "or" in
// place of "and" when `either` is true). No comma before the conjunction.
std::string list(const std::vector<std::string>& items, bool either);

// "Lumen's", "Lens'".
std::string possessive(std::string_view name);
// "en-US and de-DE", or "5 languages" for more than four.
std::string languages(const std::vector<std::string>& locales);
// The possessive of `languages`: "en-US's", "5 languages'".
std::string ofLanguages(const std::vector<std::string>& locales);

// The text with its first character in upper case, every other byte as it is (text that does not
// start with a whole UTF-8 character is left alone).
std::string capitalised(std::string_view text);

} // namespace morvu::Format
