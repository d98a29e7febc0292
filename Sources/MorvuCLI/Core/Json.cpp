#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <random>

namespace morvu {

namespace json_detail {
void fail(std::string_view what, std::string_view path) {
    std::string message = "expected ";
    message += what;
    if (!path.empty()) {
        message += " at ";
        message += path;
    }
    throw DecodeError(message);
}
} // namespace json_detail

namespace ExactNumber {

// Set apart from any subtype a binary format would use; JSON text never makes a binary value.
static constexpr std::uint64_t subtype = 0x6e756d; // "num"

template <class J> static std::optional<std::string> textOf(const J& value) {
    if (!value.is_binary()) return std::nullopt;
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != subtype) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

Json make(std::string_view text) {
    return Json::binary(Json::binary_t::container_type(text.begin(), text.end()), subtype);
}

std::optional<std::string> text(const Json& value) { return textOf(value); }
std::optional<std::string> text(const Body& value) { return textOf(value); }

// A number token as its sign, its significant digits and the power of ten of the last of them
// (12.50 → 125, -1); zero has no digits. Nothing for text that isn't a number token.
struct Digits {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
    bool operator==(const Digits&) const = default;
};

static std::optional<Digits> digitsOf(std::string_view s) {
    Digits out;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        out.negative = true;
        ++i;
    }
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) out.digits += s[i++];
    if (i == start) return std::nullopt;
    if (i < s.size() && s[i] == '.') {
        std::size_t fraction = ++i;
        while (i < s.size() && isDigit(s[i])) out.digits += s[i++];
        if (i == fraction) return std::nullopt;
        out.exponent = -static_cast<long long>(i - fraction);
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::size_t digits = i;
        long long e = 0;
        while (i < s.size() && isDigit(s[i])) {
            if (e < 1'000'000'000) e = e * 10 + (s[i] - '0'); // saturated: far beyond any double
            ++i;
        }
        if (i == digits) return std::nullopt;
        out.exponent += negative ? -e : e;
    }
    if (i != s.size()) return std::nullopt;
    std::size_t first = out.digits.find_first_not_of('0');
    if (first == std::string::npos) return Digits{}; // zero, whatever its sign
    out.digits.erase(0, first);
    while (out.digits.back() == '0') {
        out.digits.pop_back();
        ++out.exponent;
    }
    return out;
}

bool carried(std::string_view text, double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value); // the shortest round trip
    if (ec != std::errc()) return false;
    auto written = digitsOf(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    auto read = digitsOf(text);
    return written && read && *written == *read;
}

} // namespace ExactNumber

bool isNumber(const Json& value) { return value.is_number() || ExactNumber::text(value).has_value(); }
bool isNumber(const Body& value) { return value.is_number() || ExactNumber::text(value).has_value(); }

namespace JsonText {

static constexpr std::size_t maxDepth = 512;

// Whether any value (a key counts as one) stands inside more than maxDepth lists and objects, in
// one pass over the bytes. The reader's own hook for this (a parse callback) looks through the
// whole enclosing list after each object, which makes a long list of objects quadratic. Text
// that isn't JSON is left for the parse to refuse.
static bool nestedTooDeeply(std::string_view bytes) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        switch (bytes[i]) {
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        case ',': case ':': case ' ': case '\t': case '\n': case '\r':
            break;
        default:
            if (depth > maxDepth) return true;
            if (bytes[i] == '[' || bytes[i] == '{') {
                ++depth;
            } else if (bytes[i] == '"') {
                for (++i; i < bytes.size() && bytes[i] != '"'; ++i)
                    if (bytes[i] == '\\') ++i;
            }
        }
    }
    return false;
}

// Whether a number token is a whole number as written: digits with no point and no exponent. The
// parser hands such a token over as a double only when it lies beyond 64 bits.
static bool writtenWhole(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

// Whether the text is one number token of JSON: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
static bool isNumberToken(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (digits() == 0) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Whether a number token lies beyond a double's range (1e400, -1.5e999, a whole number of 400
// digits): the parser refuses such a number outright, before any callback sees it. One too small
// to tell from zero (1e-400) is read as zero, and kept as its text by the readers below.
static bool tooLargeForADouble(std::string_view token) {
    // Most numbers are told at a glance: without an exponent it takes over 308 digits.
    const bool exponent = token.find_first_of("eE") != std::string_view::npos;
    if (token.size() < 5 || (!exponent && token.size() < 309)) return false;
    if (!isNumberToken(token)) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc::result_out_of_range || end != token.data() + token.size()) return false;
    const auto digits = ExactNumber::digitsOf(token);
    return digits && static_cast<long long>(digits->digits.size()) + digits->exponent > 0;
}

// A number too large for a double costs the parse the whole document, though it may stand in a
// member that no model reads. So before the parse each such token is found and stood in for by
// a zero of the same length ("0e000", which keeps every position of the text), and the readers
// put the token's own text back in the tree as an ExactNumber node. Tokens are counted in the
// order they come, as the parser hands numbers to the readers.
struct StandIns {
    // The text with the stand-ins; empty when it needs none.
    std::string text;
    // The token each stand-in replaced, by the count of number tokens before it.
    std::map<std::size_t, std::string> tokens;

    // The text to parse: `bytes` itself unless some number needed a stand-in.
    std::string_view read(std::string_view bytes) const { return tokens.empty() ? bytes : std::string_view(text); }

    // The replaced token where the number the parser hands over next is a stand-in.
    std::optional<std::string> next() {
        auto found = tokens.find(count_++);
        if (found == tokens.end()) return std::nullopt;
        return found->second;
    }

private:
    std::size_t count_ = 0;
};

// The stand-ins `bytes` needs. Outside text, a number token starts with "-" or a digit and runs
// over the characters a number is written with; in JSON nothing else of those characters may
// follow a value, so each such run is one token in a document the parser takes (a run that is no
// number token leaves the document to be refused).
static StandIns standInsFor(std::string_view bytes) {
    StandIns out;
    auto isNumberCharacter = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            for (++i; i < bytes.size() && bytes[i] != '"'; ++i)
                if (bytes[i] == '\\') ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i;
        while (end < bytes.size() && isNumberCharacter(bytes[end])) ++end;
        const std::string_view token = bytes.substr(i, end - i);
        if (tooLargeForADouble(token)) {
            if (out.tokens.empty()) out.text.assign(bytes);
            // Never shorter than five characters ("1e309"), so the stand-in fits.
            out.text.replace(i, token.size(), "0e" + std::string(token.size() - 2, '0'));
            out.tokens.emplace(count, std::string(token));
        }
        ++count;
        i = end - 1;
    }
    return out;
}

// The parser's own tree builder, except that a number a double can't carry as written becomes an
// ExactNumber node holding the text the parser read it from. A whole number beyond 64 bits is
// one even where the double holds its value (18446744073709551616), since the double would be
// written back in exponent form.
class ExactReader {
public:
    ExactReader(Json& root, StandIns& standIns) : dom_(root, true), standIns_(standIns) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        standIns_.next();
        return dom_.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        standIns_.next();
        return dom_.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& read) {
        const auto replaced = standIns_.next();
        const std::string& text = replaced ? *replaced : read;
        if (!replaced && !writtenWhole(text) && ExactNumber::carried(text, value)) return dom_.number_float(value, text);
        Json::binary_t exact(Json::binary_t::container_type(text.begin(), text.end()), ExactNumber::subtype);
        return dom_.binary(exact);
    }
    bool string(Json::string_t& value) { return dom_.string(value); }
    bool binary(Json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t size) { return dom_.start_object(size); }
    bool key(Json::string_t& key) { return dom_.key(key); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t size) { return dom_.start_array(size); }
    bool end_array() { return dom_.end_array(); }
    template <class Exception> bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    StandIns& standIns_;
};

Json parse(std::string_view bytes) {
    if (nestedTooDeeply(bytes)) throw DecodeError("nested too deeply");
    try {
        Json root;
        StandIns standIns = standInsFor(bytes);
        const std::string_view text = standIns.read(bytes);
        ExactReader reader(root, standIns);
        Json::sax_parse(text.begin(), text.end(), &reader);
        return root;
    } catch (const std::exception& e) {
        throw DecodeError(e.what());
    }
}

std::optional<Json> tryParse(std::string_view bytes) {
    try {
        return parse(bytes);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

std::string pointerSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the same tree as the parser does (a later duplicate key wins), noting where each
// double came from and the text it was read from. The parser hands over that text for every
// number it holds as a double (a fraction, an exponent, a whole number beyond 64 bits); the
// other whole numbers are written back digit for digit anyway.
class NumberKeeper {
public:
    NumberKeeper(Json& root, NumberTexts& numbers, StandIns& standIns)
        : root_(root), numbers_(numbers), standIns_(standIns) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) {
        standIns_.next();
        return place(Json(value));
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        standIns_.next();
        return place(Json(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        // A number no double holds stays its own text in the tree, which every writer gives back.
        if (auto replaced = standIns_.next()) return place(ExactNumber::make(*replaced));
        numbers_[pointerOfNext()] = text;
        return place(Json(value), true);
    }
    bool string(Json::string_t& value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return place(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& key) {
        stack_.back().key = std::move(key);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Frame {
        Json* node;
        std::string pointer;
        std::string key;
    };

    std::string pointerOfNext() const {
        if (stack_.empty()) return "";
        const Frame& frame = stack_.back();
        if (frame.node->is_array()) return frame.pointer + "/" + std::to_string(frame.node->size());
        return frame.pointer + "/" + pointerSegment(frame.key);
    }

    // Puts the value where the parse stands; gives its place in the tree and its pointer.
    std::pair<Json*, std::string> put(Json value) {
        std::string pointer = pointerOfNext();
        if (stack_.empty()) {
            root_ = std::move(value);
            return {&root_, pointer};
        }
        Frame& frame = stack_.back();
        if (frame.node->is_array()) {
            frame.node->push_back(std::move(value));
            return {&frame.node->back(), pointer};
        }
        Json& slot = (*frame.node)[frame.key];
        slot = std::move(value);
        return {&slot, pointer};
    }

    bool place(Json value, bool noted = false) {
        auto [at, pointer] = put(std::move(value));
        if (!noted) numbers_.erase(pointer);
        return true;
    }

    bool open(Json container) {
        auto [at, pointer] = put(std::move(container));
        numbers_.erase(pointer);
        stack_.push_back({at, std::move(pointer), {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    NumberTexts& numbers_;
    StandIns& standIns_;
    std::vector<Frame> stack_;
};

std::optional<Json> tryParseKeepingNumbers(std::string_view bytes, NumberTexts& numbers) {
    numbers.clear();
    if (nestedTooDeeply(bytes)) return std::nullopt;
    Json root;
    StandIns standIns = standInsFor(bytes);
    const std::string_view text = standIns.read(bytes);
    NumberKeeper keeper(root, numbers, standIns);
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &keeper)) {
            numbers.clear();
            return std::nullopt;
        }
    } catch (const std::exception&) {
        numbers.clear();
        return std::nullopt;
    }
    return root;
}

// The length of DEL or of a C1 control (U+0080 to U+009F) starting at `at`, or 0. The text is
// valid UTF-8, where 0xC2 only ever leads a character: 0xC2 0x80 to 0xC2 0x9F are the C1 controls.
static std::size_t delOrC1At(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == 0x7f) return 1;
    if (c == 0xc2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

// nlohmann escapes the C0 controls only, so DEL and the C1 controls would go out as raw bytes,
// and a terminal acts on U+009B as it does on ESC [. In the text appended to `out` from `from` on
// they become \u escapes too, as C0 does: the JSON value stays the same, only its spelling changes.
static void escapeDelAndC1(std::string& out, std::size_t from) {
    std::size_t first = from;
    while (first < out.size() && delOrC1At(out, first) == 0) ++first;
    if (first == out.size()) return;
    const std::string rest(out, first);
    out.resize(first);
    for (std::size_t i = 0; i < rest.size();) {
        const std::size_t length = delOrC1At(rest, i);
        if (length == 0) {
            out += rest[i++];
            continue;
        }
        const auto code = static_cast<unsigned char>(rest[i + length - 1]);
        char unit[7];
        std::snprintf(unit, sizeof unit, "\\u%04x", static_cast<unsigned>(code));
        out += unit;
        i += length;
    }
}

// One string or scalar token as nlohmann writes it. What the tool prints and the files it writes
// (Json) have DEL and C1 escaped as well; a request body (Body) goes to the service as it was
// always written.
template <class J> static void writeToken(std::string& out, const J& token, typename J::error_handler_t errors) {
    const std::size_t from = out.size();
    out += token.dump(-1, ' ', false, errors);
    if constexpr (std::is_same_v<J, Json>)
        if (token.is_string()) escapeDelAndC1(out, from);
}

// nlohmann's layout (compact, or an indent of two blanks), members in the object's own order,
// with ExactNumber nodes written as the number tokens they hold.
template <class J> static void write(std::string& out, const J& value, bool pretty, std::size_t depth,
                                     typename J::error_handler_t errors) {
    if (value.is_object() && !value.empty()) {
        out += pretty ? "{\n" : "{";
        std::size_t left = value.size();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (pretty) out.append(2 * (depth + 1), ' ');
            writeToken(out, J(it.key()), errors);
            out += pretty ? ": " : ":";
            write(out, it.value(), pretty, depth + 1, errors);
            if (--left) out += pretty ? ",\n" : ",";
        }
        if (pretty) {
            out += "\n";
            out.append(2 * depth, ' ');
        }
        out += "}";
    } else if (value.is_array() && !value.empty()) {
        out += pretty ? "[\n" : "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (pretty) out.append(2 * (depth + 1), ' ');
            write(out, value[i], pretty, depth + 1, errors);
            if (i + 1 < value.size()) out += pretty ? ",\n" : ",";
        }
        if (pretty) {
            out += "\n";
            out.append(2 * depth, ' ');
        }
        out += "]";
    } else if (auto exact = ExactNumber::text(value)) {
        out += *exact;
    } else {
        writeToken(out, value, errors);
    }
}

std::string compact(const Json& value) {
    std::string out;
    write(out, value, false, 0, Json::error_handler_t::replace);
    return out;
}

std::string pretty(const Json& value) {
    std::string out;
    write(out, value, true, 0, Json::error_handler_t::replace);
    return out;
}

std::string strictCompact(const Json& value) {
    std::string out;
    write(out, value, false, 0, Json::error_handler_t::strict);
    return out;
}

std::string body(const Body& value) {
    std::string out;
    write(out, value, false, 0, Body::error_handler_t::strict);
    return out;
}

} // namespace JsonText

namespace IsoDate {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
static long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

static bool digits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

static long long epochSeconds(Moment moment) {
    return std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
}

bool fits(Moment moment) {
    static const Moment first{std::chrono::seconds(daysFromCivil(1, 1, 1) * 86400LL)};
    static const Moment last{std::chrono::seconds(daysFromCivil(9999, 12, 31) * 86400LL + 86399)};
    return moment >= first && moment < last + std::chrono::seconds(1);
}

std::optional<Moment> read(std::string_view s) {
    int year, month, day, hour, minute, second;
    if (s.size() < 20) return std::nullopt;
    if (!digits(s, 0, 4, year) || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
        !digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') || !digits(s, 11, 2, hour) || s[13] != ':' ||
        !digits(s, 14, 2, minute) || s[16] != ':' || !digits(s, 17, 2, second))
        return std::nullopt;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return std::nullopt;
    long long offset = 0;
    std::string_view zone = s.substr(19);
    if (zone == "Z" || zone == "z") {
        offset = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int oh, om;
        if (!digits(zone, 1, 2, oh) || !digits(zone, 4, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = (oh * 3600LL + om * 60LL) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    long long secs = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400LL +
                     hour * 3600LL + minute * 60LL + second - offset;
    return Moment{std::chrono::seconds(secs)};
}

std::optional<Moment> parse(std::string_view s) {
    auto moment = read(s);
    if (!moment || !fits(*moment)) return std::nullopt;
    return moment;
}

// The wall clock `offsetMinutes` east of UTC at the moment `secs` after the epoch, with its
// zone designator.
static std::string written(long long secs, int offsetMinutes) {
    secs += offsetMinutes * 60LL;
    long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    long long rem = secs - days * 86400;
    // civil from days
    long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char zone[32] = "Z";
    if (offsetMinutes != 0) {
        const int size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(zone, sizeof zone, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', size / 60, size % 60);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld%s", y, m, d, rem / 3600, (rem / 60) % 60,
                  rem % 60, zone);
    return buf;
}

std::string format(Moment moment) {
    static const long long yearZero = daysFromCivil(0, 1, 1) * 86400LL;
    static const long long pastYear9999 = daysFromCivil(10000, 1, 1) * 86400LL;
    constexpr long long hour = 3600;
    constexpr int widestOffset = 23 * 60 + 59; // minutes
    const long long secs = epochSeconds(moment);
    if (secs >= pastYear9999) {
        // The wall clock west of UTC, by whole hours, falls back into 9999-12-31.
        const long long past = secs - pastYear9999;
        const int offset = static_cast<int>(std::min<long long>((past / hour + 1) * 60, widestOffset));
        if (offset * 60LL > past) return written(secs, -offset);
    } else if (secs < yearZero) {
        // The wall clock east of UTC, by whole hours, reaches 0000-01-01.
        const long long before = yearZero - secs;
        const int offset = static_cast<int>(std::min<long long>((before + hour - 1) / hour * 60, widestOffset));
        if (offset * 60LL >= before) return written(secs, offset);
    }
    return written(secs, 0);
}

} // namespace IsoDate

std::optional<UUID> UUID::parse(std::string_view s) {
    if (s.size() != 36) return std::nullopt;
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (out[i] != '-') return std::nullopt;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(out[i]))) return std::nullopt;
        out[i] = Unicode::asciiLower(out[i]);
    }
    return UUID{out};
}

UUID UUID::random() {
    std::random_device device;
    unsigned char bytes[16];
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device() & 0xFF);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return UUID{text};
}

std::string UUID::upper() const {
    return Unicode::asciiUppered(text);
}

} // namespace morvu
