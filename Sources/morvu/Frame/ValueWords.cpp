#include "morvu/Frame/ValueWords.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::value_words_detail {

CLI::Validator check(std::vector<std::pair<std::string, std::string>> words, LetterCase letters,
                     std::vector<std::string> named) {
    const std::string said = Format::list(named, true);
    return CLI::Validator(
        [words = std::move(words), letters, said](std::string& text) -> std::string {
            // The words are ASCII: a Unicode fold would match words that aren't them.
            const std::string typed = letters == LetterCase::any ? Unicode::asciiLowered(text) : text;
            for (const auto& [word, number] : words) {
                if (word != typed) continue;
                text = number;
                return {};
            }
            return said + ", not " + (text.empty() ? std::string("an empty value") : text);
        },
        // No description: the help shows the words where the option is declared, and the completion
        // scripts read them there.
        "", "words");
}

} // namespace morvu::value_words_detail
