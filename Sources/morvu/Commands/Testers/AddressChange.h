#pragma once
// remove and reinvite: every address in one change, worded from the addresses alone.
#include <string>

#include "morvu/Commands/Testers/Emails.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testers {

struct AddressChange : Command {
    Emails testers;
    AppOption target;
    ChangeOptions options;
    bool removes = false; // worded as a removal, else as invites sent again

    void add(CLI::App& cli);
    void run() override;
};

} // namespace morvu::commands::testers
