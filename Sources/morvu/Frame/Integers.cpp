#include "morvu/Frame/Integers.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace morvu::Integers {

namespace integers_detail {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one sign before them: a number, though maybe one too large to keep.
bool isDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// What the parser says after the option's name and ": ".
template <class T> std::string refusal(const std::string& text) {
    if (!isDecimal(text))
        return "a whole number in decimal digits, not " + (text.empty() ? std::string("an empty value") : text);
    if (text.front() == '-')
        return text + " is less than " + std::to_string(std::numeric_limits<T>::min()) + ", the least it takes";
    return text + " is more than " + std::to_string(std::numeric_limits<T>::max()) + ", the most it takes";
}

// Reads the value as T and hands it on as plain decimal digits, which the parser's own reading
// then takes as they are.
template <class T> CLI::Validator reader() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto value = read<T>(text);
            if (!value) return refusal<T>(text);
            text = std::to_string(*value);
            return {};
        },
        // No description: the help and the completion scripts show the option as before.
        "", "integer");
}

void putReaders(CLI::App& app) {
    for (CLI::Option* option : app.get_options()) {
        // The name of the type the value is kept in, before the descriptions of its checks.
        const std::string typeName = option->get_type_name();
        const std::string type = typeName.substr(0, typeName.find(':'));
        if (type == "INT")
            option->transform(reader<std::int64_t>());
        else if (type == "UINT")
            option->transform(reader<std::uint64_t>());
    }
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) putReaders(*sub);
}

} // namespace integers_detail

void readAsTyped(CLI::App& root) { integers_detail::putReaders(root); }

} // namespace morvu::Integers
