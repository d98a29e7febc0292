#pragma once
// The one reader of whole numbers typed on the command line. The parser's own reading takes
// "010" for eight and "0x10" for sixteen, and makes a number past 64 bits the largest one it
// holds; a review ID or a share read that way names something the user never typed, and is sent.
#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace CLI {
class App;
}

namespace morvu::Integers {

// The number a text names: ASCII decimal digits with one optional "+" or "-" before them, and
// nothing else (no blank, no base prefix, no exponent), within the range of T. "010" is ten,
// "+5" is five; "", "0x10", "1e3", " 5", "-1" for an unsigned T and a number past T's range are
// none.
template <std::integral T> std::optional<T> read(std::string_view text) {
    // from_chars takes a "-" itself (for a signed T only), never a "+".
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (plus && !text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Puts the reader in front of the parser's own reading on every option and argument under `root`
// whose value is kept as an integer (the parser calls the type INT or UINT): a value it can't
// read as a 64-bit integer of that signedness is refused by the parser (exit 2) with a message
// naming the option and the value; one it reads goes on as plain decimal digits, which the
// parser's own reading takes as they are (and refuses, too, where they don't fit a narrower
// integer). Run on the finished command tree, so no integer option can be declared without it.
void readAsTyped(CLI::App& root);

} // namespace morvu::Integers
