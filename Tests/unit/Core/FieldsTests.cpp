/*
 * Tests for mapping structs to and from Json through a static `wireFields()` tuple of field
 * descriptors. Each descriptor pairs a key with a member pointer: `Field` for a plain member,
 * `FieldOr` with a default, and `FieldWith` with a reading function of its own. `decodeValue<T>`
 * walks that tuple to fill a `T`, or throws `DecodeError` whose text names the expected kind and
 * the key. `encodeValue` writes the same keys back out. `sample()` builds the smallest valid body
 * with one key changed or removed, and `failure()` turns a decode into that error text, so table
 * cases compare plain strings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu::FieldsTests {
namespace {

// A nested model, used both as a single member and as list entries; both keys are required, so a
// missing or mistyped `size` fails wherever a `Part` sits.
struct Part {
    std::string name;
    std::int64_t size = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"name", &Part::name},
            Field{"size", &Part::size},
        };
    }
    // The defaulted comparison lets EXPECT_EQ check a whole decoded value member by member.
    bool operator==(const Part&) const = default;
};

// One member of each kind a field list holds.
struct Sample {
    std::string id;
    std::optional<std::string> note;
    // The tests bear out how this member behaves: missing or null reads as false, any non-Boolean
    // fails, and false is still written out on encoding.
    WhenTrue pinned;
    std::int64_t retries = 0; // 3 when not given
    Part main;
    std::vector<Part> parts;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &Sample::id},
            Field{"note", &Sample::note},
            Field{"pinned", &Sample::pinned},
            FieldOr{"retries", &Sample::retries, 3},
            Field{"main", &Sample::main},
            Field{"parts", &Sample::parts},
        };
    }
    bool operator==(const Sample&) const = default;
};

// The smallest valid sample, with `member` set to `value` (or removed when `value` is absent).
Json sample(const char* member = nullptr, std::optional<Json> value = std::nullopt) {
    // Only the required keys are present, so decoding this unchanged body gives the `plain`
    // sample: no note, not pinned, retries 3.
    Json j = Json::parse(R"({"id":"a1","main":{"name":"m","size":1},"parts":[]})");
    // With no member the base body is returned as is. A value that is absent erases the key (the
    // "missing" cases). `nullptr` passed as the value becomes a Json null, which is a present key
    // holding null.
    if (member) {
        if (value)
            j[member] = *value;
        else
            j.erase(member);
    }
    return j;
}

// A body that wrongly decodes returns "decoded", which then differs from every expected error
// text, so the case fails rather than passing silently.
std::string failure(const Json& j) {
    try {
        decodeValue<Sample>(j);
    } catch (const DecodeError& e) {
        return e.what();
    }
    return "decoded";
}

// Errors inside a nested model or list entry name the inner key alone, as in "at size" rather than
// a path through `main` or `parts`. A top level that isn't an object gets no " at" part.
TEST(Fields, DecodingFailsWhereTheStrictReaderDoes) {
    const struct {
        const char* what;
        Json body;
        std::string error;
    } cases[] = {
        {"required key missing", sample("id"), "expected present at id"},
        {"required key null", sample("id", nullptr), "expected text at id"},
        {"required key of another type", sample("id", 7), "expected text at id"},
        {"optional of another type", sample("note", false), "expected text at note"},
        {"WhenTrue of another type", sample("pinned", "yes"), "expected a Boolean at pinned"},
        {"defaulted field with a fraction", sample("retries", 2.5), "expected a whole number at retries"},
        {"defaulted field as text", sample("retries", "3"), "expected a whole number at retries"},
        {"nested model missing", sample("main"), "expected present at main"},
        {"nested model not an object", sample("main", Json::array()), "expected an object at main"},
        {"nested model missing a key", sample("main", Json{{"name", "m"}}), "expected present at size"},
        {"list not a list", sample("parts", Json::object()), "expected a list at parts"},
        {"list entry of another shape", sample("parts", Json::array({Json{{"name", "p"}, {"size", "1"}}})),
         "expected a whole number at size"},
        {"not an object at all", Json::array(), "expected an object"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.body), c.error) << c.what;
}

// A key that is missing or null is filled by the member's kind: an optional gets nullopt, a
// `WhenTrue` gets false, and a `FieldOr` gets its default of 3.
TEST(Fields, DecodingFillsWhatIsMissingOrNullByTheMembersKind) {
    const Sample plain{"a1", std::nullopt, false, 3, Part{"m", 1}, {}};
    const struct {
        const char* what;
        Json body;
        Sample expected;
    } cases[] = {
        {"only the required keys", sample(), plain},
        {"optional null", sample("note", nullptr), plain},
        {"WhenTrue null", sample("pinned", nullptr), plain},
        {"defaulted null", sample("retries", nullptr), plain},
        {"WhenTrue true", sample("pinned", true), Sample{"a1", std::nullopt, true, 3, Part{"m", 1}, {}}},
        {"given values win over the default and the empty text is given",
         Json{{"id", "a1"}, {"note", ""}, {"pinned", false}, {"retries", 0}, {"main", {{"name", "m"}, {"size", 1}}},
              {"parts", {{{"name", "p"}, {"size", 2}}, {{"name", "q"}, {"size", 3}}}}},
         Sample{"a1", "", false, 0, Part{"m", 1}, {Part{"p", 2}, Part{"q", 3}}}},
        {"extra keys ignored",
         Json{{"id", "a1"}, {"Id", 5}, {"extra", {{"deep", {1, 2}}}}, {"main", {{"name", "m"}, {"size", 1}, {"more", true}}},
              {"parts", Json::array()}},
         plain},
    };
    for (const auto& c : cases) {
        // A case that throws is reported by name and the loop goes on, so one broken case doesn't
        // hide the rest.
        try {
            EXPECT_EQ(decodeValue<Sample>(c.body), c.expected) << c.what;
        } catch (const DecodeError& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

// Encoding leaves out an optional that holds nothing, writes a false `WhenTrue` and a
// default-valued field all the same, and decodes back to an equal value.
TEST(Fields, EncodingRoundTripsAndLeavesOutAbsentOptionals) {
    const Sample full{"a1", "a note", true, 5, Part{"m", 1}, {Part{"p", 2}}};
    const Sample bare{"b2", std::nullopt, false, 3, Part{"n", 0}, {}};

    Json written = encodeValue(full);
    EXPECT_EQ(written, Json::parse(R"({"id":"a1","note":"a note","pinned":true,"retries":5,
        "main":{"name":"m","size":1},"parts":[{"name":"p","size":2}]})"));
    EXPECT_EQ(decodeValue<Sample>(written), full);

    Json bareWritten = encodeValue(bare);
    EXPECT_FALSE(bareWritten.contains("note"));
    EXPECT_EQ(bareWritten.at("pinned"), false);
    EXPECT_EQ(decodeValue<Sample>(bareWritten), bare);
}

// A word read by a function of its own, as enumerations are.
struct Labelled {
    int level = 0;
    std::optional<int> other;

    // The word is read as text first, so a number such as 2 fails inside `decodeValue`. A word
    // other than "low" or "high" fails through `json_detail::fail`, and the tests expect that to
    // throw `DecodeError`.
    static int levelOf(const Json& j, std::string_view path) {
        auto word = decodeValue<std::string>(j, path);
        if (word == "low") return 1;
        if (word == "high") return 2;
        json_detail::fail("a level", path);
    }
    // The reader runs only on a key that is present and not null. For the required `level`,
    // missing or null fails; for the optional `other`, it gives nullopt.
    static constexpr auto wireFields() {
        return std::tuple{
            FieldWith{"level", &Labelled::level, levelOf},
            FieldWith{"other", &Labelled::other, levelOf},
        };
    }
};

TEST(Fields, AFieldWithItsOwnReaderKeepsTheRulesOfPresence) {
    auto read = [](const char* text) { return decodeValue<Labelled>(Json::parse(text)); };
    EXPECT_EQ(read(R"({"level":"high"})").level, 2);
    EXPECT_EQ(read(R"({"level":"high"})").other, std::nullopt);
    EXPECT_EQ(read(R"({"level":"low","other":null})").other, std::nullopt);
    EXPECT_EQ(read(R"({"level":"low","other":"high"})").other, 2);
    // In order: level missing, level null, an unknown word, a number instead of a word, and a
    // valid level with an unknown word in the optional key.
    for (const char* broken : {R"({})", R"({"level":null})", R"({"level":"middle"})", R"({"level":2})",
                               R"({"level":"low","other":"middle"})"})
        EXPECT_THROW(read(broken), DecodeError) << broken;
}

} // namespace
} // namespace morvu::FieldsTests
