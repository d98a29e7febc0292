#include "MorvuCLI/Core/JsonFile.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace morvu::JsonFile {

namespace jsonfile_detail {

// Whether `written` is the text of the number `value` holds now: the same double read back. A
// number kept as its own text never takes another one.
bool standsFor(const std::string& written, const Json& value) {
    if (ExactNumber::text(value)) return false;
    const double now = value.get<double>();
    double read = 0;
    const auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), read);
    if (ec == std::errc::result_out_of_range) return !std::isfinite(now) || now == 0;
    return ec == std::errc() && end == written.data() + written.size() && read == now;
}

// The layout of JsonText::pretty, two blanks an indent, with the numbers' own texts.
void write(std::string& out, const Json& value, const std::string& pointer, const JsonText::NumberTexts& numbers,
           std::size_t indent) {
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t left = value.size();
        for (const auto& [key, member] : value.items()) {
            out.append(indent + 2, ' ');
            out += JsonText::compact(Json(key));
            out += ": ";
            write(out, member, pointer + "/" + JsonText::pointerSegment(key), numbers, indent + 2);
            out += --left ? ",\n" : "\n";
        }
        out.append(indent, ' ');
        out += "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out.append(indent + 2, ' ');
            write(out, value[i], pointer + "/" + std::to_string(i), numbers, indent + 2);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out.append(indent, ' ');
        out += "]";
    } else if (isNumber(value)) {
        auto it = numbers.find(pointer);
        out += it != numbers.end() && standsFor(it->second, value) ? it->second : JsonText::compact(value);
    } else {
        out += JsonText::compact(value);
    }
}

} // namespace jsonfile_detail

std::string text(const Json& value) { return JsonText::pretty(value) + "\n"; }

std::string text(const Json& value, const JsonText::NumberTexts& numbers) {
    std::string out;
    jsonfile_detail::write(out, value, "", numbers, 0);
    return out + "\n";
}

} // namespace morvu::JsonFile
