#pragma once
// A switch (an option that takes no value: --dry-run, --yes, --json, --wait) given a value after
// "=". The parser reads "--dry-run=false" as a no, so a change the user meant to try would be
// sent for real; every such word is refused (exit 2) before any command runs, for every switch of
// every command.
//
// Which option a word names depends on the command it follows (`morvu --version` is a switch,
// `morvu builds upload --version 1.2` takes a value), so the words at which each command begins
// are noted while the parser reads them.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace morvu {

class SwitchValues {
public:
    // Watches every parse of `root` and its commands through their pre-parse callbacks, which it
    // takes for itself; `root` must outlive this.
    explicit SwitchValues(CLI::App& root);
    SwitchValues(const SwitchValues&) = delete;
    SwitchValues& operator=(const SwitchValues&) = delete;

    // Call just before the parser reads `count` words.
    void expect(std::size_t count);

    // After the parse, with the words in the order typed and, for each, whether it was typed as
    // "--name=value" (an empty value after the "=" included). Throws CLI::ValidationError naming
    // the first switch given a value. Nothing after "--" is looked at.
    void check(const std::vector<std::string>& words, const std::vector<bool>& withValue) const;

private:
    void watch(CLI::App& app);

    std::size_t count_ = 0;
    // The index of the first word each command the parse entered read, its name being the word
    // before.
    std::map<const CLI::App*, std::size_t> starts_;
};

} // namespace morvu
