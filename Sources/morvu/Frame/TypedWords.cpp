#include "morvu/Frame/TypedWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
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

// A place in the words where reading goes on: a word, the letter of a cluster of short options
// reached (0 at the word's start), and the command the words stand in there. How the words from a
// place on are read depends on nothing else.
struct Place {
    std::size_t at = 0;
    std::size_t letter = 0;
    const CLI::App* command = nullptr;
    bool operator<(const Place& other) const {
        if (at != other.at) return at < other.at;
        if (letter != other.letter) return letter < other.letter;
        return std::less<const CLI::App*>{}(command, other.command);
    }
};

// Where the words alone don't say how many of them an option takes: a name that the command it is
// typed after hasn't, and that commands below it have, read in one way or in several.
struct Point {
    Place place;
    std::string name;
    std::vector<const CLI::Option*> readings;
};

// How each point is read: as one of its readings, or as a name no command has (`nullptr`, taking no
// word).
using Decisions = std::map<Place, const CLI::Option*>;

// Where the words from a place on lead: the last command they name, and the first option on the
// way that they leave undecided.
struct Outcome {
    const CLI::App* last = nullptr;
    std::optional<std::size_t> undecided;
};

// The words as read.
struct Reading {
    std::vector<TypedWords::Word> words;
    std::vector<std::pair<const CLI::App*, std::size_t>> commands;
    std::size_t optionsEnd = 0;
    bool help = false;
    // The first option that the words after it don't settle.
    std::optional<std::size_t> undecided;
};

// Reads the words as the parser does, a word at a time, each point as decided. Reading for a
// `Reading` notes every word; reading without one only finds where the words lead, and stops at a
// point not decided yet.
class Reader {
public:
    Reader(const CLI::App& root, const std::vector<std::string>& words, const Decisions& decisions)
        : root_(root), words_(words), decisions_(decisions) {}

    // What reading on from a place comes to: the place after the word there (or after the rest of
    // its cluster) and the words its option takes; or the end of the options, in `last`; or a point
    // to decide first.
    struct Step {
        std::optional<Place> next;
        const CLI::App* last = nullptr;
        std::optional<Point> point;
    };

    Step step(const Place& place, Reading* record) {
        record_ = record;
        command_ = place.command;
        point_.reset();
        if (place.at >= words_.size()) return {std::nullopt, command_, std::nullopt};
        if (place.letter > 0) return shortOptions(place);
        const std::string& word = words_[place.at];
        if (record_) record_->words[place.at].command = command_;
        if (word == "--") {
            // After it every word is the command's own as typed, and no command begins.
            if (record_) {
                record_->optionsEnd = place.at;
                for (std::size_t rest = place.at; rest < words_.size(); ++rest)
                    record_->words[rest] = {command_, TypedWords::Role::other, {}, {}, {}, {}, false};
            }
            return {std::nullopt, command_, std::nullopt};
        }
        std::string name, value;
        if (CLI::detail::split_long(word, name, value)) {
            const auto option = named(place, "--" + name);
            if (!option) return stopped();
            return {after(place, "--" + name, *option), nullptr, std::nullopt};
        }
        if (isShort(*command_, word)) return shortOptions({place.at, 1, command_});
        if (const CLI::App* sub = subcommandNamed(*command_, word)) {
            if (record_) {
                record_->words[place.at].role = TypedWords::Role::subcommand;
                record_->commands.emplace_back(sub, place.at + 1);
            }
            return {Place{place.at + 1, 0, sub}, nullptr, std::nullopt};
        }
        if (record_) record_->words[place.at].role = TypedWords::Role::argument;
        return {Place{place.at + 1, 0, command_}, nullptr, std::nullopt};
    }

    // The place after a point read as `as`.
    Place continued(const Point& point, const CLI::Option* as) {
        record_ = nullptr;
        command_ = point.place.command;
        return after(point.place, point.name, as);
    }

    std::size_t wordCount() const { return words_.size(); }

private:
    // The place after the option `as` (`nullptr`: a name the command hasn't, which takes no word),
    // typed at `place` under `name`, and the words it takes.
    Place after(const Place& place, const std::string& name, const CLI::Option* as) {
        const std::string& word = words_[place.at];
        const Place nextWord{place.at + 1, 0, command_};
        TypedWords::Word* typed = record_ ? &record_->words[place.at] : nullptr;
        if (as == nullptr) {
            // A cluster is read no further: what its other letters were is not known.
            if (typed && place.letter > 1) typed->cut = true;
            return nextWord;
        }
        if (typed) {
            typed->role = TypedWords::Role::option;
            typed->names.push_back(name);
            typed->options.push_back(as);
        }
        const bool isHelp = as == command_->get_help_ptr();
        if (place.letter == 0) {
            const bool inlineValue = word.find('=') != std::string::npos;
            if (!takesNoValue(*as)) return {values(*as, place.at + 1, inlineValue ? 1 : 0), 0, command_};
            if (typed && inlineValue) {
                typed->switchName = name;
                typed->switchValue = word.substr(word.find('=') + 1);
            } else if (record_ && isHelp) {
                record_->help = true;
            }
            return nextWord;
        }
        // "-yn": each letter an option, until one that takes a value takes the rest of the word (or
        // the words after it).
        const bool more = place.letter + 1 < word.size();
        if (!takesNoValue(*as)) return more ? nextWord : Place{values(*as, place.at + 1, 0), 0, command_};
        if (more && word[place.letter + 1] == '=') {
            if (typed) {
                typed->switchName = name;
                typed->switchValue = word.substr(place.letter + 2);
            }
            return nextWord;
        }
        if (record_ && isHelp) record_->help = true;
        return more ? Place{place.at, place.letter + 1, command_} : nextWord;
    }

    Step shortOptions(Place place) {
        for (;;) {
            const std::string name = std::string("-") + words_[place.at][place.letter];
            const auto option = named(place, name);
            if (!option) return stopped();
            const Place next = after(place, name, *option);
            if (next.at != place.at) return {next, nullptr, std::nullopt};
            place = next;
        }
    }

    Step stopped() { return {std::nullopt, nullptr, std::move(point_)}; }

    // The option `name` typed at `place` is read as: the command's own; the root's words are the
    // root's alone (--version is no subcommand's); else as decided. Nothing where it is a point not
    // decided yet, which is left in `point_`.
    std::optional<const CLI::Option*> named(const Place& place, const std::string& name) {
        if (const CLI::Option* own = command_->get_option_no_throw(name)) return own;
        if (command_ == &root_) return nullptr;
        const std::vector<const CLI::Option*>& readings = readingsOf(name);
        if (readings.empty()) return nullptr;
        if (const auto decided = decisions_.find(place); decided != decisions_.end()) return decided->second;
        // Every point on the way the words are noted was decided before.
        if (record_) return nullptr;
        point_ = Point{place, name, readings};
        return std::nullopt;
    }

    // The ways the commands below the command read `name`: the same name is typed again and again
    // in a long line, and the tree below a family is read for each.
    const std::vector<const CLI::Option*>& readingsOf(const std::string& name) {
        const auto [found, added] = readings_.try_emplace({command_, name});
        if (added) readingsBelow(*command_, name, found->second);
        return found->second;
    }

    // The words an option takes after its own, as the parser counts them.
    std::size_t values(const CLI::Option& option, std::size_t at, int collected) {
        const Takes count = takes(option);
        const auto take = [&] {
            if (record_) record_->words[at] = {command_, TypedWords::Role::value, {}, {}, {}, {}, false};
            ++at;
        };
        for (; collected < count.least && at < words_.size(); ++collected) take();
        for (; (collected < count.most || count.extra) && at < words_.size() && isPlainWord(*command_, words_[at]); ++collected)
            take();
        return at;
    }

    const CLI::App& root_;
    const std::vector<std::string>& words_;
    const Decisions& decisions_;
    const CLI::App* command_ = nullptr;
    Reading* record_ = nullptr;
    std::optional<Point> point_;
    std::map<std::pair<const CLI::App*, std::string>, std::vector<const CLI::Option*>> readings_;
};

// Whether the last command reads `name` in the way `as` does (`nullptr`: hasn't it).
bool readsAs(const CLI::App& last, const std::string& name, const CLI::Option* as) {
    const CLI::Option* own = last.get_option_no_throw(name);
    if (as == nullptr || own == nullptr) return as == own;
    return takes(*own) == takes(*as);
}

// Decides every point on the way the words are read. An option typed before a subcommand's word is
// read in the one way that the last command named by the words after it, so read, reads it. A
// reading as a name no command has ends in a refusal wherever it leads, so it only names the word
// where no reading fits, or several do (then undecided: how many words the option takes is not
// known, so none after it can be judged). Each place is read once: how the words after it are read
// doesn't depend on how the words before it were, so the work grows with the words, not with the
// ways of reading them.
class Decider {
public:
    Decider(const CLI::App& root, const std::vector<std::string>& words) : reader_(root, words, decisions_) {}

    // Where the words lead from `start`, every point on the way decided.
    Outcome outcome(const Place& start) {
        // The points met wait on the places after each of their readings: a stack of them, not a
        // call for each, so that a long line of options can't exhaust the stack.
        std::vector<Task> tasks{{start, {}, std::nullopt, {}}};
        while (!tasks.empty()) {
            if (!tasks.back().point) {
                Task& task = tasks.back();
                if (auto reached = walk(task)) {
                    settle(task.passed, *reached);
                    tasks.pop_back();
                    continue;
                }
                for (const CLI::Option* as : task.point->readings) task.after.push_back(reader_.continued(*task.point, as));
                task.after.push_back(reader_.continued(*task.point, nullptr));
            }
            const auto open = std::find_if(tasks.back().after.begin(), tasks.back().after.end(),
                                           [this](const Place& place) { return !outcomes_.count(place); });
            if (open != tasks.back().after.end()) {
                const Place from = *open;
                tasks.push_back({from, {}, std::nullopt, {}});
                continue;
            }
            Task& task = tasks.back();
            settle(task.passed, decide(*task.point, task.after));
            tasks.pop_back();
        }
        return outcomes_.at(start);
    }

    // The words read, each point as decided.
    Reading read(const Place& start) {
        Reading reading;
        reading.undecided = outcome(start).undecided;
        reading.words.assign(reader_.wordCount(), TypedWords::Word{});
        reading.commands.assign(1, {start.command, 0});
        reading.optionsEnd = reader_.wordCount();
        for (std::optional<Place> place = start; place;) place = reader_.step(*place, &reading).next;
        return reading;
    }

private:
    // Reading from a place up to the first point not decided yet.
    struct Task {
        Place from;
        std::vector<Place> passed; // the places read on the way, which lead where the point does
        std::optional<Point> point;
        std::vector<Place> after; // the place after each reading of the point, then after it read as none
    };

    // Reads on from the task's place up to the end, a place already settled (its outcome returned)
    // or a point not decided yet (left in the task).
    std::optional<Outcome> walk(Task& task) {
        for (Place place = task.from;;) {
            if (const auto known = outcomes_.find(place); known != outcomes_.end()) return known->second;
            task.passed.push_back(place);
            Reader::Step step = reader_.step(place, nullptr);
            if (step.point) {
                task.point = std::move(step.point);
                return std::nullopt;
            }
            if (!step.next) return Outcome{step.last, std::nullopt};
            place = *step.next;
        }
    }

    // Every place passed leads where the last one does.
    void settle(const std::vector<Place>& passed, const Outcome& outcome) {
        for (const Place& place : passed) outcomes_[place] = outcome;
    }

    // The point decided, from where the words after each of its readings lead (`after`, the
    // reading as none last): the outcome of the words from the point on.
    Outcome decide(const Point& point, const std::vector<Place>& after) {
        std::vector<std::size_t> fitting;
        for (std::size_t k = 0; k < point.readings.size(); ++k)
            if (readsAs(*outcomes_.at(after[k]).last, point.name, point.readings[k])) fitting.push_back(k);
        if (fitting.size() == 1) {
            decisions_[point.place] = point.readings[fitting.front()];
            return outcomes_.at(after[fitting.front()]);
        }
        Outcome none = outcomes_.at(after.back());
        // Read as none it is refused by name; where the last command the words then name has the
        // name all the same, or several readings fit, the words after it can't be judged either.
        const bool undecided = !fitting.empty() || !readsAs(*none.last, point.name, nullptr);
        decisions_[point.place] = nullptr;
        if (undecided) none.undecided = std::min(none.undecided.value_or(point.place.at), point.place.at);
        return none;
    }

    Decisions decisions_;
    std::map<Place, Outcome> outcomes_;
    Reader reader_;
};

} // namespace typedwords_detail

std::optional<int> TypedWords::fixedCount(const CLI::Option& option) {
    const typedwords_detail::Takes count = typedwords_detail::takes(option);
    if (count.least != count.most || count.extra) return std::nullopt;
    return count.least;
}

TypedWords::TypedWords(CLI::App& root) : root_(root) {}

void TypedWords::expect(const std::vector<std::string>& words) {
    words_ = words;
    typedwords_detail::Decider decider(root_, words_);
    typedwords_detail::Reading reading = decider.read({0, 0, &root_});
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
    // The root's own words stay where they are.
    if (commands_.size() < 2) return words;
    const CLI::App& last = *commands_.back().first;
    // A moved option is the last command's where it reads it as the option was read: taking as many
    // words, no more, no fewer. One that takes some words or more would take the last command's
    // own words after them too.
    const auto lastReadsAlike = [&last](const Word& word) {
        for (std::size_t k = 0; k < word.names.size(); ++k) {
            const CLI::Option* option = last.get_option_no_throw(word.names[k]);
            if (option == nullptr || !fixedCount(*option) ||
                !(typedwords_detail::takes(*option) == typedwords_detail::takes(*word.options[k])))
                return false;
        }
        return true;
    };
    std::vector<std::string> moved, refused;
    bool taken = false; // whether the option the values follow moved
    // The words between the first command's word and the last's, but the command words.
    for (std::size_t at = commands_[1].second; at + 1 < commands_.back().second; ++at) {
        const Word& word = read_[at];
        if (word.role == Role::subcommand) continue;
        if (at == undecided_ || word.cut) {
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
    const std::vector<std::string> own = lastCommandsWords(words);
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

std::vector<std::string> TypedWords::lastCommandsWords(const std::vector<std::string>& words) const {
    const std::size_t from = commands_.back().second;
    if (optionsEnd_ >= words_.size()) return {words.begin() + static_cast<std::ptrdiff_t>(from), words.end()};
    // The parser leaves a command at a "--" once the command's arguments are filled, and reads the
    // words after it as the command above's, options included: "delete k1 -- --app 2" would run
    // with the app typed dropped. With every argument typed before the "--" put after it, the
    // command still has its arguments to fill there, so the parser stays in it and takes each word
    // after as an argument, refusing those it has no room for.
    std::vector<std::string> options, arguments;
    for (std::size_t at = from; at < optionsEnd_; ++at)
        (read_[at].role == Role::argument ? arguments : options).push_back(words[at]);
    options.push_back(words[optionsEnd_]);
    options.insert(options.end(), arguments.begin(), arguments.end());
    options.insert(options.end(), words.begin() + static_cast<std::ptrdiff_t>(optionsEnd_) + 1, words.end());
    return options;
}

} // namespace morvu
