#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/TypedWords.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// The bash and fish scripts of the real command tree, run by the shells themselves, after options
// typed before a subcommand's word: the subcommands they offer there are exactly those the parser
// then takes.
namespace morvu::CompletionOffersTests {

using Words = std::vector<std::string>;

std::vector<const CLI::App*> subcommandsOf(const CLI::App& command) {
    return command.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled(); });
}

const CLI::App* child(const CLI::App& command, const std::string& name) {
    for (const CLI::App* sub : subcommandsOf(command))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

// The path of commands from the root to `command`.
Words path(const CLI::App& command) {
    Words words;
    for (const CLI::App* at = &command; at->get_parent() != nullptr; at = at->get_parent()) words.insert(words.begin(), at->get_name());
    return words;
}

void eachCommand(const CLI::App& command, std::vector<const CLI::App*>& out) {
    for (const CLI::App* sub : subcommandsOf(command)) {
        out.push_back(sub);
        eachCommand(*sub, out);
    }
}

// A command line typed up to a subcommand's word: the words after "morvu", and the command whose
// subcommand's word comes next.
struct Line {
    Words words;
    const CLI::App* at;
};

// Every option of every command that takes no word or one, typed after each command above it, with
// "v" or "--" as its value; at the root, only where the root hasn't the name (its own answer with
// the version or a script, whatever follows).
std::vector<Line> lines(const CLI::App& root) {
    std::vector<const CLI::App*> commands;
    eachCommand(root, commands);
    std::set<Words> seen;
    std::vector<Line> out;
    for (const CLI::App* command : commands) {
        const Words full = path(*command);
        for (const CLI::Option* option : command->get_options()) {
            const auto count = TypedWords::fixedCount(*option);
            if (!option->nonpositional() || option == command->get_help_ptr() || !count || *count > 1) continue;
            const std::string name = option->get_lnames().empty() ? "-" + option->get_snames().front()
                                                                  : "--" + option->get_lnames().front();
            const std::vector<Words> values = *count == 0 ? std::vector<Words>{{}} : std::vector<Words>{{"v"}, {"--"}};
            const CLI::App* at = &root;
            for (std::size_t above = 0; above < full.size(); ++above, at = child(*at, full[above - 1])) {
                if (at == &root && root.get_option_no_throw(name) != nullptr) continue;
                for (const Words& value : values) {
                    Words words(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(above));
                    words.push_back(name);
                    words.insert(words.end(), value.begin(), value.end());
                    if (seen.insert(words).second) out.push_back({words, at});
                }
            }
        }
    }
    return out;
}

// The words of the commands below `command` that the parser takes after `typed`: those leading to
// some command that the words then name, and under which the words typed before them are placed
// without a refusal.
std::set<std::string> taken(TypedWords& reader, const Words& typed, const CLI::App& command) {
    std::set<std::string> words;
    for (const CLI::App* sub : subcommandsOf(command)) {
        if (sub->get_group().empty()) continue; // hidden: never offered
        std::vector<const CLI::App*> below{sub};
        eachCommand(*sub, below);
        const bool takes = std::any_of(below.begin(), below.end(), [&](const CLI::App* last) {
            Words line = typed;
            const Words full = path(*last);
            line.insert(line.end(), full.begin() + static_cast<std::ptrdiff_t>(path(command).size()), full.end());
            reader.expect(line);
            if (reader.commandWords() != full) return false;
            try {
                reader.placed(line);
                return true;
            } catch (const CLI::ExtrasError&) {
                return false;
            }
        });
        if (!takes) continue;
        words.insert(sub->get_name());
        for (const auto& alias : sub->get_aliases()) words.insert(alias);
    }
    return words;
}

std::string joined(const Words& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// What the shell's output lists after each "<<CASE>>" marker, a word a line.
std::vector<std::vector<std::string>> offersIn(const std::string& out) {
    std::vector<std::vector<std::string>> offers;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line == "<<CASE>>")
            offers.emplace_back();
        else if (!offers.empty() && !line.empty())
            offers.back().push_back(line.substr(0, line.find('\t')));
    }
    return offers;
}

void expectOffered(const std::vector<Line>& table, const std::vector<std::vector<std::string>>& offers,
                   CLI::App& root, const std::string& shell) {
    ASSERT_EQ(offers.size(), table.size()) << shell;
    TypedWords reader(root);
    for (std::size_t k = 0; k < table.size(); ++k) {
        const Line& line = table[k];
        std::set<std::string> subcommands;
        for (const CLI::App* sub : subcommandsOf(*line.at)) {
            subcommands.insert(sub->get_name());
            for (const auto& alias : sub->get_aliases()) subcommands.insert(alias);
        }
        std::set<std::string> offered;
        for (const auto& word : offers[k])
            if (subcommands.count(word)) offered.insert(word);
        EXPECT_EQ(offered, taken(reader, line.words, *line.at)) << shell << " completing \"morvu " << joined(line.words) << " \"";
    }
}

TEST(CompletionOffers, AfterOptionsBeforeTheSubcommandWordOnlyTheSubcommandsTheParserTakes) {
    CLI::App root;
    root.name("morvu");
    addFamilies(root);
    const std::vector<Line> table = lines(root);
    // The tree was there to read.
    ASSERT_GT(table.size(), 200u);
    test::TempDir folder;

    // bash: each line's words handed to the completion function as bash hands them.
    std::string typed;
    for (const Line& line : table) typed += joined(line.words) + "\n";
    const auto bashScript = folder.write("morvu.bash", Completion::script(root, Completion::Shell::bash, {}));
    const auto linesFile = folder.write("lines", typed);
    const auto driver = folder.write("drive.bash", "source '" + bashScript.string() + "' || exit 3\n"
                                                   "compopt() { :; }\n"
                                                   "while IFS= read -r line; do\n"
                                                   "    read -ra COMP_WORDS <<< \"morvu $line\"\n"
                                                   "    COMP_WORDS+=('')\n"
                                                   "    COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                                                   "    _morvu\n"
                                                   "    echo '<<CASE>>'\n"
                                                   "    printf '%s\\n' \"${COMPREPLY[@]}\"\n"
                                                   "done < '" + linesFile.string() + "'\n");
    const auto bash = test::Run({"--norc", "--noprofile", driver.string()}).program("bash").cwd(folder.path()).go();
    ASSERT_EQ(bash.exit, 0) << bash.err;
    EXPECT_EQ(bash.err, "");
    expectOffered(table, offersIn(bash.out), root, "bash");

    // fish: its own `complete -C` of every eighth line (fish takes a tenth of a second a line), the
    // cursor after a space.
    std::vector<Line> fishTable;
    for (std::size_t k = 0; k < table.size(); k += 8) fishTable.push_back(table[k]);
    const auto fishScript = folder.write("morvu.fish", Completion::script(root, Completion::Shell::fish, {}));
    Words words{"--no-config", "-c",
                "source '" + fishScript.string() + "'; or exit 3\n"
                "for line in $argv\n    echo '<<CASE>>'\n    complete -C \"morvu $line \"\nend"};
    // Lines typed at the root start with an option, which fish must not take for its own.
    words.push_back("--");
    for (const Line& line : fishTable) words.push_back(joined(line.words));
    // A loaded machine may take several times as long.
    const auto fish = test::Run(words).program("fish").cwd(folder.path()).timeLimit(std::chrono::seconds(300)).go();
    ASSERT_EQ(fish.exit, 0) << fish.err;
    EXPECT_EQ(fish.err, "");
    expectOffered(fishTable, offersIn(fish.out), root, "fish");
}

} // namespace morvu::CompletionOffersTests
