#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "morvu/Frame/Families.h"
#include "morvu/Frame/ValueWords.h"

namespace morvu::ValueWordsTests {

namespace {

enum class Shade { light, dark };

std::optional<Shade> parse(LetterCase letters, const std::string& word) {
    std::optional<Shade> shade;
    CLI::App root;
    root.add_option("shade", shade)
        ->transform(valueWords<Shade>({{"light", Shade::light}, {"dark", Shade::dark}}, letters, {"light", "dark"}));
    std::vector<std::string> words{word};
    root.parse(words);
    return shade;
}

std::string refusal(LetterCase letters, const std::string& word) {
    try {
        parse(letters, word);
    } catch (const CLI::ValidationError& e) {
        return e.what();
    }
    return "taken";
}

// Every option under `app` whose value is kept as an enumeration, by its command's path.
void enumerated(CLI::App& app, const std::string& path, std::vector<std::pair<std::string, CLI::Option*>>& found) {
    for (CLI::Option* option : app.get_options())
        if (option->get_type_name().starts_with("ENUM")) found.emplace_back(path + " " + option->get_name(), option);
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        enumerated(*sub, path + " " + sub->get_name(), found);
}

} // namespace

TEST(ValueWords, TakesTheWordsOnlyInTheLetterCaseAsked) {
    EXPECT_EQ(parse(LetterCase::any, "DARK"), Shade::dark);
    EXPECT_EQ(parse(LetterCase::exact, "light"), Shade::light);
    EXPECT_EQ(refusal(LetterCase::exact, "Light"), "shade: light or dark, not Light");
    // The numbers the parser itself turns the words into are no words.
    EXPECT_EQ(refusal(LetterCase::any, "1"), "shade: light or dark, not 1");
    EXPECT_EQ(refusal(LetterCase::any, "0"), "shade: light or dark, not 0");
    EXPECT_EQ(refusal(LetterCase::any, ""), "shade: light or dark, not an empty value");
    EXPECT_EQ(refusal(LetterCase::any, "d\u0130rk"), "shade: light or dark, not d\u0130rk");
}

// The parser reads an enumeration's number as well as any word mapped to it: an enumerated
// option declared without the words check would take "1".
TEST(ValueWords, EveryEnumeratedOptionOfTheToolTakesItsWordsOnly) {
    CLI::App root;
    addFamilies(root);
    std::vector<std::pair<std::string, CLI::Option*>> found;
    enumerated(root, "morvu", found);
    EXPECT_FALSE(found.empty());
    for (const auto& [where, option] : found) EXPECT_NO_THROW(option->get_validator("words")) << where;
}

} // namespace morvu::ValueWordsTests
