// morvu doctor: what's set up for an app in morvu, and what isn't.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/DoctorText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::doctor {

struct Doctor : Command {
    AppTarget target;
    GlobalOptions options;

    // The checks are the service's; a failing one is reported, never turned into an exit code.
    void run() override {
        Client client = Client::signedIn();
        std::int64_t appId = target.resolve(client);
        auto report = client.get<DoctorReport>(AppsPaths::doctor(appId));
        if (options.json()) {
            printLine(Format::json(report.body, Next{}));
            return;
        }
        for (const auto& line : DoctorText::lines(report.value, TextStyle::current())) printLine(line);
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Doctor>();
    auto* app = addCommand(root, "doctor", "What's set up for an app in morvu, and what to do about what isn't.", command);
    command->target.add(*app);
    command->options.add(*app);
}

} // namespace morvu::commands::doctor
