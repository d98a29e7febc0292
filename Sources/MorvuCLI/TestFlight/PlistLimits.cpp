#include "MorvuCLI/TestFlight/PlistLimits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvu::PlistLimits {
namespace plistLimitsDetail {

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t npos = std::string_view::npos;

// The '>' that ends the markup opened at `from`, passing over quoted attribute values.
std::size_t tagEnd(std::string_view xml, std::size_t from) {
    char quote = 0;
    for (std::size_t at = from; at < xml.size(); ++at) {
        const char c = xml[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return npos;
}

// The '>' that ends a declaration such as <!DOCTYPE …>, passing over an internal subset in brackets.
std::size_t declarationEnd(std::string_view xml, std::size_t from) {
    std::size_t brackets = 0;
    char quote = 0;
    for (std::size_t at = from; at < xml.size(); ++at) {
        const char c = xml[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (brackets > 0) --brackets;
        } else if (c == '>' && brackets == 0) {
            return at;
        }
    }
    return npos;
}

// The element's name at the start of a tag's text: up to white space, '/' or the end.
std::string_view nameOf(std::string_view tag) {
    std::size_t length = 0;
    while (length < tag.size() && tag[length] != '/' && tag[length] != ' ' && tag[length] != '\t' &&
           tag[length] != '\n' && tag[length] != '\r')
        ++length;
    return tag.substr(0, length);
}

bool xmlWithin(std::string_view xml) {
    // The names of the elements open, innermost last; never more than `deepest`.
    std::vector<std::string_view> open;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != npos) {
        const std::string_view rest = xml.substr(at);
        std::size_t next = npos;
        if (rest.starts_with("<!--")) {
            const auto end = xml.find("-->", at + 4);
            if (end != npos) next = end + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            const auto end = xml.find("]]>", at + 9);
            if (end != npos) next = end + 3;
        } else if (rest.starts_with("<?")) {
            const auto end = xml.find("?>", at + 2);
            if (end != npos) next = end + 2;
        } else if (rest.starts_with("<!")) {
            const auto end = declarationEnd(xml, at + 2);
            if (end != npos) next = end + 1;
        } else if (rest.starts_with("</")) {
            const auto end = tagEnd(xml, at + 2);
            if (end == npos || open.empty() || nameOf(xml.substr(at + 2, end - at - 2)) != open.back()) return false;
            open.pop_back();
            next = end + 1;
        } else {
            const auto end = tagEnd(xml, at + 1);
            if (end == npos) return false;
            const auto name = nameOf(xml.substr(at + 1, end - at - 1));
            if (name.empty()) return false;
            if (xml[end - 1] != '/') {
                if (open.size() == deepest) return false;
                open.push_back(name);
            } else if (open.size() == deepest) {
                return false; // an empty element one level deeper still counts
            }
            next = end + 1;
        }
        if (next == npos) return false;
        at = next;
    }
    return true;
}

// A binary list as its trailer lays it out: object data from byte 8 up to the offset table, one
// offset a object in the table, then 32 bytes of trailer.
class Binary {
public:
    explicit Binary(std::string_view bytes) : bytes_(bytes) {}

    bool within() {
        if (!readTrailer()) return false;
        heights_.assign(count_, 0);
        values_.assign(count_, 0);
        state_.assign(count_, State::unseen);
        return walk(top_);
    }

private:
    enum class State : std::uint8_t { unseen, open, done };

    // The big-endian number of `size` bytes at `at`; the caller has checked they are there.
    std::uint64_t number(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }

    bool readTrailer() {
        constexpr std::size_t trailer = 32;
        if (bytes_.size() < binaryMagic.size() + trailer) return false;
        const std::size_t at = bytes_.size() - trailer;
        offsetSize_ = static_cast<unsigned char>(bytes_[at + 6]);
        refSize_ = static_cast<unsigned char>(bytes_[at + 7]);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        const std::uint64_t count = number(at + 8, 8);
        const std::uint64_t top = number(at + 16, 8);
        const std::uint64_t table = number(at + 24, 8);
        if (table < binaryMagic.size() || table > at) return false;
        if (count == 0 || count > (at - table) / offsetSize_ || top >= count) return false;
        count_ = static_cast<std::size_t>(count);
        top_ = static_cast<std::size_t>(top);
        table_ = static_cast<std::size_t>(table);
        return true;
    }

    // Where object `index` starts; nothing when its offset leads outside the object data.
    std::size_t start(std::size_t index) const {
        const std::uint64_t offset = number(table_ + index * offsetSize_, offsetSize_);
        if (offset < binaryMagic.size() || offset >= table_) return npos;
        return static_cast<std::size_t>(offset);
    }

    // The references an object holds, as [first byte, count]: none for a value that holds no
    // others; false when they don't fit in the object data.
    bool references(std::size_t index, std::size_t& first, std::size_t& refs) const {
        refs = 0;
        const std::size_t at = start(index);
        if (at == npos) return false;
        const unsigned marker = static_cast<unsigned char>(bytes_[at]);
        const unsigned type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) return true; // arrays, sets, dictionaries
        std::uint64_t members = marker & 0xF;
        first = at + 1;
        if (members == 0xF) {
            // The count as an integer object of 1, 2, 4 or 8 bytes.
            if (first >= table_) return false;
            const unsigned integer = static_cast<unsigned char>(bytes_[first]);
            if (integer >> 4 != 0x1 || (integer & 0xF) > 3) return false;
            const std::size_t size = std::size_t{1} << (integer & 0xF);
            if (table_ - first - 1 < size) return false;
            members = number(first + 1, size);
            first += 1 + size;
        }
        const std::uint64_t perMember = type == 0xD ? 2 : 1; // a dictionary's keys, then its values
        if (members > (table_ - first) / refSize_ / perMember) return false;
        refs = static_cast<std::size_t>(members * perMember);
        return true;
    }

    std::size_t reference(std::size_t first, std::size_t i) const {
        return static_cast<std::size_t>(number(first + i * refSize_, refSize_));
    }

    // Follows every path from the top without recursion, each object once: an object's height
    // (itself and its deepest members) and the values it stands for are known once its members'
    // are. A path back to an object still open is a loop.
    bool walk(std::size_t top) {
        struct Frame {
            std::size_t index;
            std::size_t first = 0;
            std::size_t refs = 0;
            std::size_t next = 0;
        };
        std::vector<Frame> path;
        auto enter = [&](std::size_t index) {
            if (path.size() == deepest) return false;
            Frame frame{index};
            if (!references(index, frame.first, frame.refs)) return false;
            state_[index] = State::open;
            path.push_back(frame);
            return true;
        };
        if (!enter(top)) return false;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next < frame.refs) {
                const std::size_t member = reference(frame.first, frame.next++);
                if (member >= count_ || state_[member] == State::open) return false;
                if (state_[member] == State::done) {
                    if (path.size() + heights_[member] > deepest) return false;
                    continue;
                }
                if (!enter(member)) return false;
                continue;
            }
            std::size_t height = 1;
            std::size_t values = 1;
            for (std::size_t i = 0; i < frame.refs; ++i) {
                const std::size_t member = reference(frame.first, i);
                height = std::max<std::size_t>(height, heights_[member] + std::size_t{1});
                values += values_[member];
                if (values > mostValues) return false;
            }
            heights_[frame.index] = static_cast<std::uint32_t>(height);
            values_[frame.index] = static_cast<std::uint32_t>(values);
            state_[frame.index] = State::done;
            path.pop_back();
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t count_ = 0;
    std::size_t top_ = 0;
    std::size_t table_ = 0;
    // Both stay small (at most `deepest` and `mostValues`), so a list of a million objects costs
    // a few MB here at most.
    std::vector<std::uint32_t> heights_;
    std::vector<std::uint32_t> values_;
    std::vector<State> state_;
};

} // namespace plistLimitsDetail

bool isBinary(std::string_view bytes) { return bytes.starts_with(plistLimitsDetail::binaryMagic); }

bool within(std::string_view bytes) {
    using namespace plistLimitsDetail;
    if (isBinary(bytes)) return Binary(bytes).within();
    return xmlWithin(bytes);
}

} // namespace morvu::PlistLimits
