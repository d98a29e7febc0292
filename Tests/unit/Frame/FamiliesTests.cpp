#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvu/Frame/Families.h"

namespace morvu::FamiliesTests {

namespace {

using Words = std::vector<std::string>;

// The words of the families `words` have built under a root command, in the order built.
Words built(const Words& words) {
    CLI::App root;
    addFamilies(root, words);
    Words names;
    for (const CLI::App* family : root.get_subcommands([](CLI::App*) { return true; }))
        names.push_back(family->get_name());
    return names;
}

Words everyFamily() {
    Words words;
    for (const Family& family : families()) words.emplace_back(family.word);
    return words;
}

} // namespace

// Each entry of the table is found by the word its registration declares, and declares nothing
// else on the root command: a family left unbuilt must take nothing away from the others.
TEST(Families, EachEntryDeclaresTheOneFamilyItsWordNames) {
    for (const Family& family : families()) {
        CLI::App root;
        const std::size_t rootOptions = root.get_options().size();
        family.add(root);
        auto declared = root.get_subcommands([](CLI::App*) { return true; });
        ASSERT_EQ(declared.size(), 1u) << family.word;
        EXPECT_EQ(declared.front()->get_name(), family.word);
        // Only the word is looked up: an alias would send its family's words to the whole tree.
        EXPECT_TRUE(declared.front()->get_aliases().empty()) << family.word;
        EXPECT_EQ(root.get_options().size(), rootOptions) << family.word;
    }
}

TEST(Families, AStartBuildsOnlyTheFamilyItsWordsName) {
    const Words all = everyFamily();
    struct Case {
        Words words, built;
    } cases[] = {
        // Nothing of any family is shown or run.
        {{"--version"}, {}},
        {{"--version", "--version"}, {}},
        // The first word that isn't a root switch names the family, whatever follows it.
        {{"status"}, {"status"}},
        {{"versions", "list", "-o", "json"}, {"versions"}},
        {{"intro-offers", "list"}, {"intro-offers"}},
        {{"email"}, {"email"}},
        {{"kit", "flags", "set", "dark", "on"}, {"kit"}},
        {{"prices", "daroro", "--app", "status"}, {"prices"}},
        {{"reviews", "--text", "builds", "reply", "1"}, {"reviews"}},
        {{"--version", "versions"}, {"versions"}},
        // The root's help and `morvu` alone list every family.
        {{}, all},
        {{"--help"}, all},
        {{"-h"}, all},
        {{"--version", "--help"}, all},
        // A family's help, wherever the switch stands, as `help X Y` becomes `X Y --help`.
        {{"versions", "--help"}, all},
        {{"--help", "versions"}, all},
        {{"kit", "flags", "-h", "set"}, all},
        {{"builds", "-nh"}, all},
        {{"builds", "--help=x"}, all},
        // Completion scripts are written from the whole tree.
        {{"--generate-completion-script", "bash"}, all},
        {{"--generate-completion-script=zsh"}, all},
        // An unknown or misspelt family word, an option the root hasn't, the end of the options:
        // the parser's answer is the whole tree's.
        {{"verions"}, all},
        {{"Status"}, all},
        {{"help"}, all},
        {{""}, all},
        {{"-"}, all},
        {{"--", "status"}, all},
        {{"--app", "1", "status"}, all},
        {{"-a", "status"}, all},
        {{"--version=1", "status"}, all},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& word : c.words) line += " '" + word + "'";
        EXPECT_EQ(built(c.words), c.built) << "morvu" << line;
    }
}

} // namespace morvu::FamiliesTests
