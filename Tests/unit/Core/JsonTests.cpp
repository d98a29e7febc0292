#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace morvu::JsonTests {

TEST(JsonText, NestingIsCountedOutsideTextOnly) {
    auto nested = [](int levels, const std::string& inside) {
        return std::string(static_cast<std::size_t>(levels), '[') + inside + std::string(static_cast<std::size_t>(levels), ']');
    };
    auto objects = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"k":)";
        return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
    };
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    };
    const std::vector<Case> cases{
        {"512 lists around a value", nested(512, "1"), true},
        {"513 lists around a value", nested(513, "1"), false},
        {"513 empty lists", nested(513, ""), true},
        {"514 empty lists", nested(514, ""), false},
        {"512 objects around a value", objects(512), true},
        {"513 objects around a value", objects(513), false},
        {"brackets in text", R"(["[[[[\"[[[[", "\\", ")" + std::string(600, '[') + R"("])", true},
        {"deep, then closed, then more", "[" + nested(500, "") + "," + nested(500, "2") + "]", true},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonText::tryParse(c.text).has_value(), c.reads) << c.what;
    EXPECT_THROW(JsonText::parse(nested(600, "")), DecodeError);
    EXPECT_EQ(JsonText::parse(R"([{"a":"[{"}, [1]])"), Json::parse(R"([{"a":"[{"}, [1]])"));
}

TEST(JsonText, ALongListReadsInTimeInProportion) {
    // 50,000 objects in one list: the reader once looked through the whole list after each of
    // them, which took over a minute; a linear read takes a fraction of a second.
    constexpr int count = 50000;
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::string(R"({"key":"flag)") + std::to_string(i) + R"("})";
    text += "]";
    const auto started = std::chrono::steady_clock::now();
    const Json list = JsonText::parse(text);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(list.back()["key"], "flag49999");
    EXPECT_LT(took, std::chrono::seconds(5)) << std::chrono::duration<double>(took).count() << " s";
}

} // namespace morvu::JsonTests
