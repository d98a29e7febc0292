#include "morvu/Frame/TypedWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <utility>

namespace morvu {
namespace typedwords_detail {

bool takesNoValue(const CLI::Option& option) { return option.get_items_expected_max() == 0; }

// Whether the parser takes the word for a short option's: "-5" is an argument unless the command
// has such an option.
bool isShort(const CLI::App& command, const std::string& word) {
    std::string name, rest;
    if (!CLI::detail::split_short(word, name, rest)) return false;
    return !(name[0] >= '0' && name[0] <= '9') || command.get_option_no_throw("-" + name) != nullptr;
}

// Whether the parser would take the word as an argument rather than an option, "--" or the word of
// one of the command's subcommands: only such words fill an option's optional values.
bool isPlainWord(const CLI::App& command, const std::string& word) {
    std::string name, value;
    if (word == "--" || CLI::detail::split_long(word, name, value) || isShort(command, word)) return false;
    return command.get_subcommands([&word](const CLI::App* sub) { return sub->check_name(word); }).empty();
}

} // namespace typedwords_detail

TypedWords::TypedWords(CLI::App& root) { watch(root); }

void TypedWords::watch(CLI::App& app) {
    // The parser calls this as a command begins, with the number of words still to read.
    app.preparse_callback([this, &app](std::size_t left) { starts_[&app] = words_.size() - left; });
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        // A nameless one is a group of its parent's options, begun wherever its first option is.
        if (!sub->get_name().empty()) watch(*sub);
}

void TypedWords::expect(const std::vector<std::string>& words) {
    words_ = words;
    starts_.clear();
}

std::vector<std::pair<const CLI::App*, std::size_t>> TypedWords::begun() const {
    std::vector<std::pair<const CLI::App*, std::size_t>> commands(starts_.begin(), starts_.end());
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return commands;
}

namespace typedwords_detail {

// Reads the words [from, end) that `command` read, as the parser reads them. Returns false when it
// met "--", after which every word is the command's own as typed and no command begins.
class SpanReader {
public:
    SpanReader(const CLI::App& command, const std::vector<std::string>& words, std::vector<TypedWords::Word>& out)
        : command_(command), words_(words), out_(out) {}

    bool read(std::size_t from, std::size_t end) {
        end_ = end;
        for (std::size_t at = from; at < end_;) {
            const std::string& word = words_[at];
            TypedWords::Word& typed = out_[at];
            typed.command = &command_;
            if (word == "--") {
                for (std::size_t rest = at; rest < words_.size(); ++rest) out_[rest] = {&command_, TypedWords::Role::other, {}, {}};
                return false;
            }
            std::string name, value;
            if (CLI::detail::split_long(word, name, value)) {
                at = longOption(at, "--" + name, word.find('=') != std::string::npos, value);
            } else if (isShort(command_, word)) {
                at = shortOptions(at);
            } else {
                typed.role = TypedWords::Role::argument;
                ++at;
            }
        }
        return true;
    }

private:
    std::size_t longOption(std::size_t at, const std::string& name, bool inlineValue, const std::string& value) {
        TypedWords::Word& typed = out_[at];
        const CLI::Option* option = command_.get_option_no_throw(name);
        if (option == nullptr) return at + 1;
        typed.role = TypedWords::Role::option;
        if (takesNoValue(*option)) {
            if (inlineValue) {
                typed.switchName = name;
                typed.switchValue = value;
            }
            return at + 1;
        }
        return values(*option, at + 1, inlineValue ? 1 : 0);
    }

    // "-yn": each letter an option, until one that takes a value takes the rest of the word (or
    // the words after it).
    std::size_t shortOptions(std::size_t at) {
        const std::string& word = words_[at];
        TypedWords::Word& typed = out_[at];
        for (std::size_t letter = 1; letter < word.size(); ++letter) {
            const std::string name = std::string("-") + word[letter];
            const CLI::Option* option = command_.get_option_no_throw(name);
            if (option == nullptr) break;
            typed.role = TypedWords::Role::option;
            const bool more = letter + 1 < word.size();
            if (!takesNoValue(*option)) return more ? at + 1 : values(*option, at + 1, 0);
            if (more && word[letter + 1] == '=') {
                typed.switchName = name;
                typed.switchValue = word.substr(letter + 2);
                break;
            }
        }
        return at + 1;
    }

    // The words an option takes after its own, as the parser counts them: at least its least,
    // then plain words up to its most.
    std::size_t values(const CLI::Option& option, std::size_t at, int collected) {
        const int least = std::min(option.get_type_size_min(), option.get_items_expected_min());
        int most = option.get_items_expected_max();
        if (most >= CLI::detail::expected_max_vector_size / 16 && !option.get_allow_extra_args())
            most = option.get_type_size_max();
        for (; collected < least && at < end_; ++collected) out_[at++].role = TypedWords::Role::value;
        for (; (collected < most || option.get_allow_extra_args()) && at < end_ && isPlainWord(command_, words_[at]);
             ++collected)
            out_[at++].role = TypedWords::Role::value;
        return at;
    }

    const CLI::App& command_;
    const std::vector<std::string>& words_;
    std::vector<TypedWords::Word>& out_;
    std::size_t end_ = 0;
};

} // namespace typedwords_detail

std::vector<TypedWords::Word> TypedWords::read() const {
    std::vector<Word> out(words_.size());
    const auto commands = begun();
    for (std::size_t k = 0; k < commands.size(); ++k) {
        const auto [command, start] = commands[k];
        std::size_t end = words_.size();
        if (k + 1 < commands.size()) {
            // The next command's word ends this one's words.
            end = commands[k + 1].second - 1;
            if (end < out.size()) out[end] = {command, Role::subcommand, {}, {}};
        }
        typedwords_detail::SpanReader reader(*command, words_, out);
        if (!reader.read(std::min(start, end), end)) break;
    }
    return out;
}

std::optional<std::vector<std::string>> TypedWords::optionsAfterTheirSubcommands() const {
    const auto commands = begun();
    // The root's own words (--version) stay where they are; a command with a subcommand after it
    // is one between the root and the last.
    if (commands.size() < 3) return std::nullopt;
    const auto reading = read();
    std::vector<std::string> moved, arguments;
    for (std::size_t k = 1; k + 1 < commands.size(); ++k) {
        for (std::size_t at = commands[k].second; at + 1 < commands[k + 1].second; ++at) {
            moved.push_back(words_[at]);
            if (reading[at].role == Role::argument) arguments.push_back(words_[at]);
        }
    }
    if (moved.empty()) return std::nullopt;
    // The parser's refusal names the words it is given last first.
    if (!arguments.empty()) throw CLI::ExtrasError(std::vector<std::string>(arguments.rbegin(), arguments.rend()));

    std::vector<std::string> words(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(commands[1].second));
    for (std::size_t k = 2; k < commands.size(); ++k) words.push_back(words_[commands[k].second - 1]);
    words.insert(words.end(), moved.begin(), moved.end());
    words.insert(words.end(), words_.begin() + static_cast<std::ptrdiff_t>(commands.back().second), words_.end());
    return words;
}

} // namespace morvu
