#pragma once
// The command families under the root command, and the one table of them in help order (in
// Families.cpp). Each registration is declared here and defined in its family's folder of the
// commands: Commands/<Family>/<Family>.cpp, or the file of a family's one command. So the frame
// names every family without including any of the commands, and adding a family is a line here
// and a line in the table.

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

// Adds every family under the root command, in the order the root help lists them.
void addFamilies(CLI::App& root);

} // namespace morvu
