/*
 * Builds the pasteable command lines that Next declares. Next::words places quoted items and
 * options around an optional "--", and Next::withOptions and Next::command splice more options in
 * ahead of that "--", which endOfOptions finds. Next::commandsFor and Next::matched turn needs
 * into key-to-line maps, and both check each need's words with canName.
 */
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu {

namespace NextBuilders {

// Where the "--" that ends a line's options starts: a word of its own, outside quotes. Items
// are quoted by Format::shellWord, whose words hold no quote but their own ends (and
// backslash-escaped quotes between single-quoted pieces).
std::optional<std::size_t> endOfOptions(std::string_view line) {
    bool quoted = false;
    bool escaped = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || (line[i] == ' ' && !quoted && !escaped)) {
            // Returns where that word starts, so the text before it keeps the space that precedes
            // the "--".
            if (line.substr(start, i - start) == "--") return start;
            start = i + 1;
        } else if (escaped) {
            escaped = false;
        } else if (line[i] == '\'') {
            // Inside $'…' shellWord writes a quote in octal, so every quote seen here opens or
            // closes a piece.
            quoted = !quoted;
        } else if (line[i] == '\\' && !quoted) {
            // A backslash outside quotes escapes the next character, as in the '\'' that shellWord
            // puts between single-quoted pieces.
            escaped = true;
        }
    }
    return std::nullopt;
}

} // namespace NextBuilders

Next::Item Next::blank(std::string_view text) {
    Item item(text);
    item.blank = true;
    return item;
}

bool Next::canName(std::string_view text) { return text.find('\0') == std::string_view::npos; }

std::string Next::hint(std::string_view before, std::string_view line, std::string_view after) {
    if (!canName(line)) return {};
    return std::string(before) + std::string(line) + std::string(after);
}

std::string Next::words(std::string_view command, std::initializer_list<Item> items, std::string_view options) {
    std::string quoted;
    bool dashed = false;
    for (const auto& item : items) {
        quoted += ' ';
        quoted += item.blank ? std::string(item.text) : Format::shellWord(item.text);
        dashed = dashed || (!item.blank && item.text.starts_with('-'));
    }
    std::string line(command);
    if (!dashed) line += quoted;
    // Example: command "events set", items {"-x"} and options "--ends <time>" give "events set
    // --ends <time> -- -x".
    if (!options.empty()) line += " " + std::string(options);
    if (dashed) line += " --" + quoted;
    return line;
}

std::string Next::withOptions(std::string_view line, std::string_view options) {
    if (options.empty()) return std::string(line);
    const auto end = NextBuilders::endOfOptions(line);
    if (!end) return std::string(line) + " " + std::string(options);
    // The options go just before the "--": "a -- -x" with "--app 7" becomes "a --app 7 -- -x".
    return std::string(line.substr(0, *end)) + std::string(options) + " " + std::string(line.substr(*end));
}

std::string Next::command(std::string_view words, std::int64_t app, const std::optional<std::string>& platform) {
    std::string options;
    // ios adds no option; any other platform name is quoted by shellWord.
    if (platform && *platform != "ios") options = "--platform " + Format::shellWord(*platform) + " ";
    options += "--app " + std::to_string(app);
    return withOptions("morvu " + std::string(words), options);
}

Next::Commands Next::commandsFor(const std::vector<Need>& needs, std::int64_t app) {
    Commands map;
    for (const auto& need : needs)
        if (canName(need.words)) map.emplace(need.key, command(need.words, app));
    return map;
}

bool Next::among(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::vector<Next::Need> Next::matched(const std::vector<std::string>& missing, const std::vector<NeedRow>& table) {
    std::vector<Need> needs;
    for (const auto& word : missing) {
        auto row = std::find_if(table.begin(), table.end(), [&](const NeedRow& r) { return r.missing == word; });
        // find_if takes the first row with that word; a word listed twice in missing yields its
        // need twice.
        if (row != table.end() && canName(row->need.words)) needs.push_back(row->need);
    }
    return needs;
}

} // namespace morvu
