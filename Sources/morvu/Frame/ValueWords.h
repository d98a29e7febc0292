#pragma once
// Options and arguments whose value is one of a few words, kept as an enumeration. The parser
// turns a word into the number its case stands for and reads that number; left to itself it
// also takes the numbers as typed, so `strict 1` would turn strict mode off. These checks take
// the words only.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace CLI {
class Validator;
}

namespace morvu {

enum class LetterCase {
    any,   // "MacOS" is macos
    exact, // only as written
};

namespace value_words_detail {
// Each word with the number of the case it stands for, as text.
CLI::Validator check(std::vector<std::pair<std::string, std::string>> words, LetterCase letters,
                     std::vector<std::string> named);
} // namespace value_words_detail

// Takes exactly these words (in any letter case, or exactly as written) and turns each into its
// case; anything else, the cases' numbers included, is refused by the parser (exit 2), naming the
// words in `named` ("on or off, not 1"). Given to the option with `transform`.
template <class E>
CLI::Validator valueWords(const std::vector<std::pair<std::string, E>>& words, LetterCase letters,
                          std::vector<std::string> named) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, std::string>> numbered;
    for (const auto& [word, value] : words)
        numbered.emplace_back(word, std::to_string(static_cast<std::underlying_type_t<E>>(value)));
    return value_words_detail::check(std::move(numbered), letters, std::move(named));
}

} // namespace morvu
