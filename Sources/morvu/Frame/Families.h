#pragma once
// The command families under the root command, and the one table of them in help order (in
// Families.cpp), each with the word that names it. Each registration is declared here and defined
// in its family's folder of the commands: Commands/<Family>/<Family>.cpp, or the file of a
// family's one command. So the frame names every family without including any of the commands,
// and adding a family is a line here and a line in the table.
//
// Declaring a family costs its whole branch of the command tree, so a start builds only the
// family its words name (none for `morvu --version`), and every family only where all of them are
// shown or the words don't plainly name one.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace morvu::commands {

namespace account::login {
void add(CLI::App& root);
}
namespace account::logout {
void add(CLI::App& root);
}
namespace account::whoami {
void add(CLI::App& root);
}
namespace apps {
void add(CLI::App& root);
}
namespace apps::link {
void add(CLI::App& root);
}
namespace config {
void add(CLI::App& root);
}
namespace status {
void add(CLI::App& root);
}
namespace doctor {
void add(CLI::App& root);
}
namespace update {
void add(CLI::App& root);
}
namespace reviews {
void add(CLI::App& root);
}
namespace email {
void add(CLI::App& root);
}
namespace sales {
void add(CLI::App& root);
}
namespace payouts {
void add(CLI::App& root);
}
namespace kit {
void add(CLI::App& root);
}
namespace builds {
void add(CLI::App& root);
}
namespace testers {
void add(CLI::App& root);
}
namespace testflight {
void add(CLI::App& root);
}
namespace versions {
void add(CLI::App& root);
}
namespace metadata {
void add(CLI::App& root);
}
namespace assets {
void add(CLI::App& root);
}
namespace release {
void add(CLI::App& root);
}
namespace submit {
void add(CLI::App& root);
}
namespace events {
void add(CLI::App& root);
}
namespace prices {
void add(CLI::App& root);
}
namespace products {
void add(CLI::App& root);
}
namespace offercodes {
void add(CLI::App& root);
}
namespace introoffers {
void add(CLI::App& root);
}
namespace availability {
void add(CLI::App& root);
}
namespace ci {
void add(CLI::App& root);
}

} // namespace morvu::commands

namespace morvu {

// A family under the root command: the word that names it and its registration.
struct Family {
    std::string_view word;
    void (*add)(CLI::App& root);
};

// Every family, in the order the root help lists them.
std::span<const Family> families();

// The families a start needs, in help order, given the words the parser will read (moved words
// already rewritten, `help X` already `X --help`): the one named by the first word that isn't a
// root switch, none when the words are only `--version`, and every family where the root's help,
// a family's help or a completion script is asked for, for `morvu` alone, and where the words
// start with anything else (an unknown word or option, "--"), so that the parser's answer is
// the one the whole tree gives.
std::vector<const Family*> familiesFor(const std::vector<std::string>& words);

// Adds every family under the root command, in the order the root help lists them.
void addFamilies(CLI::App& root);

// Adds the families `familiesFor(words)` gives.
void addFamilies(CLI::App& root, const std::vector<std::string>& words);

} // namespace morvu
