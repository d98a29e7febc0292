#pragma once
// Build files made at test time: app archives written with libzip, holding property lists
// written with libplist in XML or binary form or by hand, and the small byte surgery that makes an
// archive lie about an entry's size.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <plist/plist.h>
#include <zip.h>

namespace morvu::test::IpaFiles {

// One value of an Info.plist: a string, an integer, or a list of strings.
struct Value {
    enum class Type { string, integer, strings } type = Type::string;
    std::string text;
    std::int64_t number = 0;
    std::vector<std::string> list;

    Value(const char* s) : text(s) {}
    Value(std::string s) : text(std::move(s)) {}
    static Value integer(std::int64_t n) {
        Value v("");
        v.type = Type::integer;
        v.number = n;
        return v;
    }
    static Value strings(std::vector<std::string> items) {
        Value v("");
        v.type = Type::strings;
        v.list = std::move(items);
        return v;
    }
};

using Dictionary = std::vector<std::pair<std::string, Value>>;

enum class Form { xml, binary };

inline std::string plist(const Dictionary& entries, Form form = Form::xml) {
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : entries) {
        plist_t node = nullptr;
        switch (value.type) {
        case Value::Type::string: node = plist_new_string(value.text.c_str()); break;
        case Value::Type::integer: node = plist_new_uint(static_cast<uint64_t>(value.number)); break;
        case Value::Type::strings:
            node = plist_new_array();
            for (const auto& item : value.list) plist_array_append_item(node, plist_new_string(item.c_str()));
            break;
        }
        plist_dict_set_item(root, key.c_str(), node);
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    if (form == Form::xml) plist_to_xml(root, &bytes, &length);
    else plist_to_bin(root, &bytes, &length);
    std::string out(bytes, length);
    if (form == Form::xml) plist_to_xml_free(bytes);
    else plist_to_bin_free(bytes);
    plist_free(root);
    return out;
}

// The usual facts of an app.
inline std::string infoPlist(const std::string& version, const std::string& number,
                             std::vector<std::string> platforms = {"iPhoneOS"}, Form form = Form::xml) {
    return plist({{"CFBundleShortVersionString", version},
                  {"CFBundleVersion", number},
                  {"CFBundleSupportedPlatforms", Value::strings(std::move(platforms))},
                  {"CFBundleIdentifier", "com.example.app"}},
                 form);
}

// A binary property list written by hand, object by object, for shapes the library's own writer
// never makes (and would overflow its stack making): chains thousands deep, values shared by
// reference, loops. Object 0 is the top; references are object numbers.
struct BinaryObject {
    enum class Type { string, array, dict } type = Type::array;
    std::string text;                // a string's ASCII text
    std::vector<std::uint32_t> refs; // an array's members; a dictionary's keys, then its values
};

inline std::string binaryPlist(const std::vector<BinaryObject>& objects) {
    auto bigEndian = [](std::string& out, std::uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // A marker with its count in the low four bits, or 0xF and the count as an integer object.
    auto marker = [&](std::string& out, unsigned type, std::size_t count) {
        if (count < 15) {
            out += static_cast<char>(type << 4 | count);
            return;
        }
        out += static_cast<char>(type << 4 | 0xF);
        out += static_cast<char>(0x12);
        bigEndian(out, count, 4);
    };
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        switch (object.type) {
        case BinaryObject::Type::string:
            marker(out, 0x5, object.text.size());
            out += object.text;
            break;
        case BinaryObject::Type::array: marker(out, 0xA, object.refs.size()); break;
        case BinaryObject::Type::dict: marker(out, 0xD, object.refs.size() / 2); break;
        }
        for (auto ref : object.refs) bigEndian(out, ref, 4);
    }
    const std::uint64_t table = out.size();
    for (auto offset : offsets) bigEndian(out, offset, 4);
    out += std::string(6, '\0');
    out += static_cast<char>(4); // offset size
    out += static_cast<char>(4); // reference size
    bigEndian(out, objects.size(), 8);
    bigEndian(out, 0, 8); // the top object
    bigEndian(out, table, 8);
    return out;
}

// An app's facts beside one more key, "Nested", whose value is `levels` arrays one inside the
// other, each holding the next `fan` times (by reference: with 2, the tree the bytes stand for
// doubles with every level while the file grows by a few bytes).
inline std::string nestedBinary(std::uint32_t levels, std::uint32_t fan = 1) {
    using T = BinaryObject::Type;
    std::vector<BinaryObject> objects{
        {T::dict, "", {1, 2, 3, 4, 5, 6}},
        {T::string, "CFBundleShortVersionString", {}},
        {T::string, "CFBundleVersion", {}},
        {T::string, "Nested", {}},
        {T::string, "1.0", {}},
        {T::string, "7", {}},
    };
    for (std::uint32_t level = 0; level < levels; ++level) {
        const auto self = static_cast<std::uint32_t>(objects.size());
        objects.push_back({T::array, "", level + 1 < levels ? std::vector<std::uint32_t>(fan, self + 1)
                                                             : std::vector<std::uint32_t>{}});
    }
    return binaryPlist(objects);
}

// The same in XML: the facts, then `levels` arrays one inside the other.
inline std::string nestedXml(std::size_t levels) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>CFBundleShortVersionString</key><string>1.0</string>"
                      "<key>CFBundleVersion</key><string>7</string><key>Nested</key>";
    out.reserve(out.size() + levels * 15 + 20);
    for (std::size_t i = 0; i < levels; ++i) out += "<array>";
    for (std::size_t i = 0; i < levels; ++i) out += "</array>";
    return out + "</dict></plist>";
}

struct Entry {
    std::string name;
    std::string bytes;
    bool stored = false; // kept uncompressed instead of deflated
};

// Writes a zip archive with the entries in the order given.
inline void writeZip(const std::filesystem::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed: " + entry.name);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes every header of the archive (local and central) declare `size` as the uncompressed size
// of the entry called `name`, leaving its data as it was.
inline void declareSize(const std::filesystem::path& path, const std::string& name, std::uint32_t size) {
    std::string bytes = readBytes(path);
    auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    int patched = 0;
    for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, name.size(), name) == 0 &&
            u16(at + 26) == name.size()) {
            put(at + 22);
            ++patched;
        } else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, name.size(), name) == 0 &&
                   u16(at + 28) == name.size()) {
            put(at + 24);
            ++patched;
        }
    }
    if (patched != 2) throw std::runtime_error("declareSize: headers not found");
    writeBytes(path, bytes);
}

} // namespace morvu::test::IpaFiles
