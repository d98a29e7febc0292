#pragma once
// What the app information commands of the metadata group share (categories, age-rating,
// content-rights): the app's service path, the one change a `set` sends, and the page a `view`
// prints. The information belongs to the app, not to a version; each `set` is one change that
// waits for approval like any other. Names and answers go as typed: the service judges them.
#include <cstdint>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::metadata {

// Sends one change of the app information: shown while it waits, no follow-up commands.
void sendChange(const ChangeOptions& options, const Client& client, std::string path, Body body, std::string done);

// The app information page that one renderer makes of GET /appinfo: its categories or its age
// rating. With JSON output, the service's answer as it came.
struct AppInfoView : AppCommand<GlobalOptions> {
    using Page = TextLayout::Lines (*)(const AppInfo&, TextStyle);
    explicit AppInfoView(Page page) : page(page) {}

    Page page;

    void run() override;
};

} // namespace morvu::commands::metadata
