#include "morvu/Frame/TypedWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <utility>

namespace morvu {
namespace typedwords_detail {

// How many words an option takes after its own, as the parser counts them: at least `least`, then
// plain words up to `most`, or without end where `extra`.
struct Takes {
    int least = 0;
    int most = 0;
    bool extra = false;
    bool operator==(const Takes&) const = default;
};

Takes takes(const CLI::Option& option) {
    Takes count{std::min(option.get_type_size_min(), option.get_items_expected_min()), option.get_items_expected_max(),
                option.get_allow_extra_args()};
    if (count.most >= CLI::detail::expected_max_vector_size / 16 && !count.extra) count.most = option.get_type_size_max();
    return count;
}

bool takesNoValue(const CLI::Option& option) { return option.get_items_expected_max() == 0; }

// The subcommand of `command` that the word names, as the parser finds it.
const CLI::App* subcommandNamed(const CLI::App& command, const std::string& word) {
    const auto named = command.get_subcommands(
        [&word](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled() && sub->check_name(word); });
    return named.empty() ? nullptr : named.front();
}

// One option named `name` for each way the commands below `command`, at any depth, read it.
void readingsBelow(const CLI::App& command, const std::string& name, std::vector<const CLI::Option*>& found) {
    for (const CLI::App* sub :
         command.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled(); })) {
        const CLI::Option* option = sub->get_option_no_throw(name);
        if (option != nullptr &&
            std::none_of(found.begin(), found.end(), [option](const CLI::Option* other) { return takes(*other) == takes(*option); }))
            found.push_back(option);
        readingsBelow(*sub, name, found);
    }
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

// Where the words alone don't say how many of them an option takes: a name that the command it is
// typed after hasn't, and that commands below it have, read in one way or in several. Each way is
// tried, and so is the parser's way with a name the command hasn't (as `nullptr`: it takes no word).
struct Point {
    std::size_t at = 0;     // the option's word
    std::size_t letter = 0; // its letter in a cluster of short options, else 0
    std::string name;
    std::vector<const CLI::Option*> readings;
};

// How each point met so far is read, by its word and letter.
using Choices = std::map<std::pair<std::size_t, std::size_t>, const CLI::Option*>;

// The words as read in one way.
struct Reading {
    std::vector<TypedWords::Word> words;
    std::vector<std::pair<const CLI::App*, std::size_t>> commands;
    std::size_t optionsEnd = 0;
    bool help = false;
    // The first option that the words after it don't settle: read in no way, or in several.
    std::optional<std::size_t> undecided;
};

// Reads the words as the parser does, each point as `choices` says; the first point they don't
// cover is noted, and read as a name no command has.
class Reader {
public:
    Reader(const CLI::App& root, const std::vector<std::string>& words, const Choices& choices)
        : root_(root), words_(words), choices_(choices) {}

    Reading read() {
        reading_.words.assign(words_.size(), TypedWords::Word{});
        reading_.commands.assign(1, {&root_, 0});
        reading_.optionsEnd = words_.size();
        for (std::size_t at = 0;;) {
            command_ = reading_.commands.back().first;
            at = span(at);
            if (at >= words_.size()) return std::move(reading_);
            reading_.commands.emplace_back(subcommandNamed(*command_, words_[at]), at + 1);
            ++at;
        }
    }

    const std::optional<Point>& open() const { return open_; }

private:
    // Reads the words of the command from `from` on, up to the word of one of its subcommands (its
    // index is returned) or the end.
    std::size_t span(std::size_t from) {
        for (std::size_t at = from; at < words_.size();) {
            const std::string& word = words_[at];
            TypedWords::Word& typed = reading_.words[at];
            typed.command = command_;
            if (word == "--") {
                // After it every word is the command's own as typed, and no command begins.
                reading_.optionsEnd = at;
                for (std::size_t rest = at; rest < words_.size(); ++rest)
                    reading_.words[rest] = {command_, TypedWords::Role::other, {}, {}, {}, {}};
                return words_.size();
            }
            std::string name, value;
            if (CLI::detail::split_long(word, name, value)) {
                at = longOption(at, "--" + name, word.find('=') != std::string::npos, value);
            } else if (isShort(*command_, word)) {
                at = shortOptions(at);
            } else if (subcommandNamed(*command_, word) != nullptr) {
                typed.role = TypedWords::Role::subcommand;
                return at;
            } else {
                typed.role = TypedWords::Role::argument;
                ++at;
            }
        }
        return words_.size();
    }

    // The option `name` typed at `at` (`letter` of a cluster) is read as: the command's own; the
    // root's words are the root's alone (--version is no subcommand's); else as the choices say.
    const CLI::Option* named(std::size_t at, std::size_t letter, const std::string& name) {
        if (const CLI::Option* own = command_->get_option_no_throw(name)) return own;
        if (command_ == &root_) return nullptr;
        std::vector<const CLI::Option*> readings;
        readingsBelow(*command_, name, readings);
        if (readings.empty()) return nullptr;
        if (const auto chosen = choices_.find({at, letter}); chosen != choices_.end()) return chosen->second;
        if (!open_) {
            readings.push_back(nullptr);
            open_ = Point{at, letter, name, std::move(readings)};
        }
        return nullptr;
    }

    const CLI::Option* found(std::size_t at, std::size_t letter, const std::string& name) {
        const CLI::Option* option = named(at, letter, name);
        if (option == nullptr) return nullptr;
        TypedWords::Word& typed = reading_.words[at];
        typed.role = TypedWords::Role::option;
        typed.names.push_back(name);
        typed.options.push_back(option);
        return option;
    }

    std::size_t longOption(std::size_t at, const std::string& name, bool inlineValue, const std::string& value) {
        TypedWords::Word& typed = reading_.words[at];
        const CLI::Option* option = found(at, 0, name);
        if (option == nullptr) return at + 1;
        if (takesNoValue(*option)) {
            if (inlineValue) {
                typed.switchName = name;
                typed.switchValue = value;
            } else if (option == command_->get_help_ptr()) {
                reading_.help = true;
            }
            return at + 1;
        }
        return values(*option, at + 1, inlineValue ? 1 : 0);
    }

    // "-yn": each letter an option, until one that takes a value takes the rest of the word (or
    // the words after it).
    std::size_t shortOptions(std::size_t at) {
        const std::string& word = words_[at];
        TypedWords::Word& typed = reading_.words[at];
        for (std::size_t letter = 1; letter < word.size(); ++letter) {
            const CLI::Option* option = found(at, letter, std::string("-") + word[letter]);
            if (option == nullptr) break;
            const bool more = letter + 1 < word.size();
            if (!takesNoValue(*option)) return more ? at + 1 : values(*option, at + 1, 0);
            if (more && word[letter + 1] == '=') {
                typed.switchName = typed.names.back();
                typed.switchValue = word.substr(letter + 2);
                break;
            }
            if (option == command_->get_help_ptr()) reading_.help = true;
        }
        return at + 1;
    }

    // The words an option takes after its own, as the parser counts them.
    std::size_t values(const CLI::Option& option, std::size_t at, int collected) {
        const Takes count = takes(option);
        for (; collected < count.least && at < words_.size(); ++collected)
            reading_.words[at++] = {command_, TypedWords::Role::value, {}, {}, {}, {}};
        for (; (collected < count.most || count.extra) && at < words_.size() && isPlainWord(*command_, words_[at]); ++collected)
            reading_.words[at++] = {command_, TypedWords::Role::value, {}, {}, {}, {}};
        return at;
    }

    const CLI::App& root_;
    const std::vector<std::string>& words_;
    const Choices& choices_;
    const CLI::App* command_ = nullptr;
    Reading reading_;
    std::optional<Point> open_;
};

// Whether the last command the reading names reads `name` in the way `as` does (`nullptr`: hasn't it).
bool readsAs(const Reading& reading, const std::string& name, const CLI::Option* as) {
    const CLI::Option* last = reading.commands.back().first->get_option_no_throw(name);
    if (as == nullptr || last == nullptr) return as == last;
    return takes(*last) == takes(*as);
}

// The words as the commands they name read them. An option typed before a subcommand's word is read
// in the one way that the last command named by the words after it, so read, reads it; where that
// is no way or more than one, the option is undecided, and read as a name no command has.
Reading resolved(const CLI::App& root, const std::vector<std::string>& words, Choices& choices) {
    Reader reader(root, words, choices);
    Reading reading = reader.read();
    if (!reader.open()) return reading;
    const Point point = *reader.open();
    std::vector<Reading> fitting;
    for (const CLI::Option* as : point.readings) {
        choices[{point.at, point.letter}] = as;
        Reading with = resolved(root, words, choices);
        if (readsAs(with, point.name, as)) fitting.push_back(with);
        if (as == nullptr) reading = std::move(with);
    }
    choices.erase({point.at, point.letter});
    if (fitting.size() == 1) return std::move(fitting.front());
    reading.undecided = std::min(reading.undecided.value_or(point.at), point.at);
    return reading;
}

} // namespace typedwords_detail

TypedWords::TypedWords(CLI::App& root) : root_(root) {}

void TypedWords::expect(const std::vector<std::string>& words) {
    words_ = words;
    typedwords_detail::Choices choices;
    typedwords_detail::Reading reading = typedwords_detail::resolved(root_, words_, choices);
    read_ = std::move(reading.words);
    commands_ = std::move(reading.commands);
    optionsEnd_ = reading.optionsEnd;
    help_ = reading.help;
    undecided_ = reading.undecided;
}

std::vector<TypedWords::Word> TypedWords::read() const { return read_; }

std::vector<std::string> TypedWords::commandWords() const {
    std::vector<std::string> named;
    for (std::size_t k = 1; k < commands_.size(); ++k) named.push_back(words_[commands_[k].second - 1]);
    return named;
}

bool TypedWords::asksForHelp() const { return help_; }

std::size_t TypedWords::optionsEnd() const { return optionsEnd_; }

void TypedWords::refuseWhatTheRootCantTake() const {
    // Without a command after them the parser names them itself, as it shows the help for a "--"
    // that nothing follows; a command word after a "--" would be taken for the command.
    if (commands_.size() < 2 && optionsEnd_ + 1 >= words_.size()) return;
    const std::size_t end = commands_.size() > 1 ? commands_[1].second - 1 : words_.size();
    std::vector<std::string> refused;
    for (std::size_t at = 0; at < end; ++at) {
        const Word& word = read_[at];
        // The parser answers the version before it looks for words it can't take.
        if (word.role == Role::option && std::find(word.names.begin(), word.names.end(), "--version") != word.names.end()) return;
        // "--" included: the parser names it with the words after it.
        if (word.role == Role::argument || word.role == Role::other) refused.push_back(words_[at]);
    }
    if (!refused.empty()) throw CLI::ExtrasError(std::vector<std::string>(refused.rbegin(), refused.rend()));
}

std::vector<std::string> TypedWords::placed(const std::vector<std::string>& words) const {
    refuseWhatTheRootCantTake();
    // The root's own words stay where they are; a command with a subcommand after it is one
    // between the root and the last.
    if (commands_.size() < 3) return words;
    const CLI::App& last = *commands_.back().first;
    // A moved option is the last command's where it reads it as the option was read: taking as many
    // words, no more, no fewer. One that takes some words or more would take the last command's
    // own words after them too.
    const auto lastReadsAlike = [&last](const Word& word) {
        for (std::size_t k = 0; k < word.names.size(); ++k) {
            const CLI::Option* option = last.get_option_no_throw(word.names[k]);
            if (option == nullptr) return false;
            const typedwords_detail::Takes count = typedwords_detail::takes(*option);
            if (!(count == typedwords_detail::takes(*word.options[k])) || count.least != count.most || count.extra) return false;
        }
        return true;
    };
    std::vector<std::string> moved, refused;
    bool taken = false; // whether the option the values follow moved
    // The words between the first command's word and the last's, but the command words.
    for (std::size_t at = commands_[1].second; at + 1 < commands_.back().second; ++at) {
        const Word& word = read_[at];
        if (word.role == Role::subcommand) continue;
        if (at == undecided_) {
            // How many words it takes is not known, so no word after it can be judged.
            refused.push_back(words_[at]);
            break;
        }
        if (word.role == Role::option) {
            taken = lastReadsAlike(word);
            (taken ? moved.push_back(words[at]) : refused.push_back(words_[at]));
        } else if (word.role == Role::value) {
            if (taken) moved.push_back(words[at]);
        } else {
            refused.push_back(words_[at]);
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
