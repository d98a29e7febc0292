#include "morvu/Frame/TypedWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <utility>

namespace morvu {
namespace typedwords_detail {

bool takesNoValue(const CLI::Option& option) { return option.get_items_expected_max() == 0; }

// The subcommand of `command` that the word names, as the parser finds it.
const CLI::App* subcommandNamed(const CLI::App& command, const std::string& word) {
    const auto named = command.get_subcommands(
        [&word](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled() && sub->check_name(word); });
    return named.empty() ? nullptr : named.front();
}

// The option `name` of `command`; where `below`, else the first of its subcommands' that has it:
// an option typed before a subcommand's word is that subcommand's.
const CLI::Option* optionNamed(const CLI::App& command, const std::string& name, bool below) {
    if (const CLI::Option* option = command.get_option_no_throw(name)) return option;
    if (!below) return nullptr;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }))
        if (const CLI::Option* option = optionNamed(*sub, name, true)) return option;
    return nullptr;
}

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
    return subcommandNamed(command, word) == nullptr;
}

// Reads the words of one command from `from` on, as the parser reads them, up to the word of one
// of its subcommands or the end.
class SpanReader {
public:
    SpanReader(const CLI::App& command, bool below, const std::vector<std::string>& words,
               std::vector<TypedWords::Word>& out)
        : command_(command), below_(below), words_(words), out_(out) {}

    // The index of the subcommand's word, or the number of words.
    std::size_t read(std::size_t from) {
        for (std::size_t at = from; at < words_.size();) {
            const std::string& word = words_[at];
            TypedWords::Word& typed = out_[at];
            typed.command = &command_;
            if (word == "--") {
                // After it every word is the command's own as typed, and no command begins.
                ended_ = at;
                for (std::size_t rest = at; rest < words_.size(); ++rest) out_[rest] = {&command_, TypedWords::Role::other, {}, {}, {}};
                return words_.size();
            }
            std::string name, value;
            if (CLI::detail::split_long(word, name, value)) {
                at = longOption(at, "--" + name, word.find('=') != std::string::npos, value);
            } else if (isShort(command_, word)) {
                at = shortOptions(at);
            } else if (subcommandNamed(command_, word) != nullptr) {
                typed.role = TypedWords::Role::subcommand;
                return at;
            } else {
                typed.role = TypedWords::Role::argument;
                ++at;
            }
        }
        return words_.size();
    }

    // The index of the "--" that ended the options, if one did.
    std::optional<std::size_t> ended() const { return ended_; }
    bool help() const { return help_; }

private:
    const CLI::Option* found(TypedWords::Word& typed, const std::string& name) {
        const CLI::Option* option = optionNamed(command_, name, below_);
        if (option == nullptr) return nullptr;
        typed.role = TypedWords::Role::option;
        typed.names.push_back(name);
        return option;
    }

    std::size_t longOption(std::size_t at, const std::string& name, bool inlineValue, const std::string& value) {
        TypedWords::Word& typed = out_[at];
        const CLI::Option* option = found(typed, name);
        if (option == nullptr) return at + 1;
        if (takesNoValue(*option)) {
            if (inlineValue) {
                typed.switchName = name;
                typed.switchValue = value;
            } else if (option == command_.get_help_ptr()) {
                help_ = true;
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
            const CLI::Option* option = found(typed, std::string("-") + word[letter]);
            if (option == nullptr) break;
            const bool more = letter + 1 < word.size();
            if (!takesNoValue(*option)) return more ? at + 1 : values(*option, at + 1, 0);
            if (more && word[letter + 1] == '=') {
                typed.switchName = typed.names.back();
                typed.switchValue = word.substr(letter + 2);
                break;
            }
            if (option == command_.get_help_ptr()) help_ = true;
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
        for (; collected < least && at < words_.size(); ++collected) out_[at++] = {&command_, TypedWords::Role::value, {}, {}, {}};
        for (; (collected < most || option.get_allow_extra_args()) && at < words_.size() && isPlainWord(command_, words_[at]);
             ++collected)
            out_[at++] = {&command_, TypedWords::Role::value, {}, {}, {}};
        return at;
    }

    const CLI::App& command_;
    const bool below_;
    const std::vector<std::string>& words_;
    std::vector<TypedWords::Word>& out_;
    std::optional<std::size_t> ended_;
    bool help_ = false;
};

} // namespace typedwords_detail

TypedWords::TypedWords(CLI::App& root) : root_(root) {}

void TypedWords::expect(const std::vector<std::string>& words) {
    words_ = words;
    read_.assign(words.size(), Word{});
    commands_.assign(1, {&root_, 0});
    optionsEnd_ = words.size();
    help_ = false;
    for (std::size_t at = 0;;) {
        const CLI::App& command = *commands_.back().first;
        // The root's own options stay its own: --version is no subcommand's.
        typedwords_detail::SpanReader reader(command, &command != &root_, words_, read_);
        at = reader.read(at);
        help_ = help_ || reader.help();
        if (const auto ended = reader.ended()) optionsEnd_ = *ended;
        if (at >= words_.size()) return;
        commands_.emplace_back(typedwords_detail::subcommandNamed(command, words_[at]), at + 1);
        ++at;
    }
}

std::vector<TypedWords::Word> TypedWords::read() const { return read_; }

std::vector<std::string> TypedWords::commandWords() const {
    std::vector<std::string> named;
    for (std::size_t k = 1; k < commands_.size(); ++k) named.push_back(words_[commands_[k].second - 1]);
    return named;
}

bool TypedWords::asksForHelp() const { return help_; }

std::size_t TypedWords::optionsEnd() const { return optionsEnd_; }

std::vector<std::string> TypedWords::placed(const std::vector<std::string>& words) const {
    // The root's own words stay where they are; a command with a subcommand after it is one
    // between the root and the last.
    if (commands_.size() < 3) return words;
    const CLI::App& last = *commands_.back().first;
    const auto lastHas = [&last](const Word& word) {
        return std::all_of(word.names.begin(), word.names.end(),
                           [&last](const std::string& name) { return last.get_option_no_throw(name) != nullptr; });
    };
    std::vector<std::string> moved, refused;
    bool taken = false; // whether the option the values follow moved
    for (std::size_t k = 1; k + 1 < commands_.size(); ++k) {
        for (std::size_t at = commands_[k].second; at + 1 < commands_[k + 1].second; ++at) {
            const Word& word = read_[at];
            if (word.role == Role::option) {
                taken = lastHas(word);
                (taken ? moved.push_back(words[at]) : refused.push_back(words_[at]));
            } else if (word.role == Role::value) {
                if (taken) moved.push_back(words[at]);
            } else {
                refused.push_back(words_[at]);
            }
        }
    }
    // The parser's refusal names the words it is given last first.
    if (!refused.empty()) throw CLI::ExtrasError(std::vector<std::string>(refused.rbegin(), refused.rend()));

    std::vector<std::string> out(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(commands_[1].second));
    for (std::size_t k = 2; k < commands_.size(); ++k) out.push_back(words[commands_[k].second - 1]);
    out.insert(out.end(), moved.begin(), moved.end());
    out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(commands_.back().second), words.end());
    return out;
}

} // namespace morvu
