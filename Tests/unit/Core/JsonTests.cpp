#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/JsonFile.h"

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

// Numbers a double carries stay numbers; the others keep their text, and every writer gives it
// back as the same number token.
TEST(JsonText, ANumberADoubleCantCarryKeepsItsDigits) {
    struct Case {
        const char* text;
        bool exact;
    };
    const std::vector<Case> cases{
        {"4.99", false},
        {"4.990", false},
        {"1e2", false},
        {"-0.0", false},
        {"2.675", false},
        {"0.30000000000000004", false},
        {"1234567890123456789.015", true},
        {"12345678901234567890123", true},
        {"19.980000000000000001", true},
        {"4.9949999999999999999", true},
        {"1e-400", true},
        {"-1E-400", true},
        // A whole number beyond 64 bits keeps its digits even where a double happens to hold it.
        {"18446744073709551616", true},
        {"100000000000000000000", true},
        {"-9223372036854775809", true},
        {"1e20", false},
    };
    for (const auto& c : cases) {
        const Json tree = JsonText::parse(std::string(R"({"n":[)") + c.text + "]}");
        const Json& n = tree["n"][0];
        EXPECT_EQ(ExactNumber::text(n).has_value(), c.exact) << c.text;
        EXPECT_EQ(n.is_number(), !c.exact) << c.text;
        if (!c.exact || !ExactNumber::text(n)) continue;
        EXPECT_EQ(*ExactNumber::text(n), c.text);
        EXPECT_EQ(JsonText::compact(tree), std::string(R"({"n":[)") + c.text + "]}");
        EXPECT_EQ(JsonText::pretty(tree), std::string("{\n  \"n\": [\n    ") + c.text + "\n  ]\n}");
        EXPECT_EQ(JsonText::body(Body(tree)), std::string(R"({"n":[)") + c.text + "]}") << "through a Body";
        EXPECT_EQ(JsonText::compact(Json(tree)), JsonText::compact(tree)) << "through a copy";
    }
    // A whole number in 64 bits is a whole number as before; doubles come out as the library writes them.
    EXPECT_EQ(JsonText::compact(JsonText::parse(R"([18446744073709551615,-9223372036854775808,1.0,0.1])")),
              "[18446744073709551615,-9223372036854775808,1.0,0.1]");
}

// A number beyond a double's range either way is still a number: the answer or the file reads, the
// number keeps its text and is written back as it came, and only a member read as a number refuses it.
TEST(JsonText, ANumberBeyondADoublesRangeKeepsItsText) {
    const std::string huge = "1" + std::string(400, '0');
    const std::vector<std::string> cases{
        "1e400", "-1.5e999", "1E+400", "1e-400", "-1e-400", "2.5e308", "1e999999999999", huge, "-" + huge,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size() > 20 ? c.substr(0, 20) + "…" : c);
        const std::string text = R"({"id":"7","x":[)" + c + R"(,"after"]})";
        const Json tree = JsonText::parse(text);
        ASSERT_EQ(ExactNumber::text(tree["x"][0]), c);
        EXPECT_TRUE(isNumber(tree["x"][0]));
        EXPECT_EQ(tree["x"][1], "after") << "the rest of the document is read as well";
        EXPECT_EQ(JsonText::compact(tree), text);
        EXPECT_EQ(JsonText::body(Body(tree)), text);

        // The user's own files, through the same reader.
        JsonText::NumberTexts numbers;
        const auto kept = JsonText::tryParseKeepingNumbers(text, numbers);
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(isNumber((*kept)["x"][0]));
        EXPECT_EQ(JsonFile::text(*kept, numbers), "{\n  \"id\": \"7\",\n  \"x\": [\n    " + c + ",\n    \"after\"\n  ]\n}\n");

        // Read as a number by a model, one a double can't hold is refused; one that is merely too
        // small to tell from zero reads as zero, as it always has.
        const bool tooSmall = c.find("e-") != std::string::npos;
        if (tooSmall) {
            EXPECT_EQ(decodeValue<double>(tree["x"][0], "x"), 0.0);
        } else {
            EXPECT_THROW(decodeValue<double>(tree["x"][0], "x"), DecodeError);
            EXPECT_THROW(decodeValue<std::optional<float>>(tree["x"][0], "x"), DecodeError);
        }
        EXPECT_THROW(decodeValue<std::int64_t>(tree["x"][0], "x"), DecodeError);
    }
    // What isn't a number token is refused as before, and so is a number cut short.
    for (const char* broken : {"[1e400x]", "[1e400.5]", "[1e]", "[-]", "[01e400]", "[1e400 2]", "[\"1e400]", "1e400 ]"})
        EXPECT_FALSE(JsonText::tryParse(broken).has_value()) << broken;
    // The token's text inside a string is only text.
    EXPECT_EQ(JsonText::parse(R"(["1e400", {"1e400": 1e400}])"),
              Json::array({"1e400", Json{{"1e400", ExactNumber::make("1e400")}}}));
}

// Every reader asks one question of a value, and a number kept as its text is a number there too.
TEST(JsonText, ANumberKeptAsItsTextIsANumber) {
    const Json tree = JsonText::parse(R"([1, -1, 18446744073709551615, 4.99, 100000000000000000000, 1.00000000000000000001,
                                          "1", true, null, [1], {"n": 1}])");
    for (std::size_t i = 0; i < tree.size(); ++i) EXPECT_EQ(isNumber(tree[i]), i < 6) << JsonText::compact(tree[i]);
    EXPECT_TRUE(isNumber(Body(tree[4]))) << "through a Body";
    EXPECT_FALSE(isNumber(Json::binary({0x31}, 7))) << "bytes of another kind are no number";
    EXPECT_FALSE(isNumber(Json::binary({0x31}))) << "bytes of no kind are no number";
}

// The tool's own writers: printed and written JSON is sorted by key in the library's layout; a
// request body keeps its members in the order they were put in.
TEST(JsonText, BodiesKeepTheirOrderAndEverythingElseIsSorted) {
    Body body{{"kind", "consumable"}, {"productId", "coins.100"}, {"name", "100 Coins"}};
    body["nested"] = Body{{"z", 1}, {"a", Body::array({Body{{"y", true}, {"b", nullptr}}})}};
    EXPECT_EQ(JsonText::body(body),
              R"({"kind":"consumable","productId":"coins.100","name":"100 Coins","nested":{"z":1,"a":[{"y":true,"b":null}]}})");
    const Json printed = body;
    EXPECT_EQ(JsonText::compact(printed),
              R"({"kind":"consumable","name":"100 Coins","nested":{"a":[{"b":null,"y":true}],"z":1},"productId":"coins.100"})");
    EXPECT_EQ(JsonText::pretty(printed), printed.dump(2));
    for (const char* text : {R"({})", R"([])", R"({"a":{},"b":[],"c":[{}],"d":"x/y \u00e9 \"q\""})", R"("just text")", "null"}) {
        const Json tree = JsonText::parse(text);
        EXPECT_EQ(JsonText::compact(tree), tree.dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
        EXPECT_EQ(JsonText::pretty(tree), tree.dump(2, ' ', false, Json::error_handler_t::replace)) << text;
    }
    // Text that isn't UTF-8 is replaced where it is printed, and refused before a body is sent.
    const std::string broken = "caf\xe9";
    EXPECT_EQ(JsonText::compact(Json{{"a", broken}}), "{\"a\":\"caf\xef\xbf\xbd\"}");
    EXPECT_THROW(JsonText::body(Body{{"a", broken}}), Json::type_error);
    EXPECT_THROW(JsonText::strictCompact(Json{{broken, 1}}), Json::type_error);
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
