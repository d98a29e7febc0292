#pragma once
// What the app's own SDK needs at release time, and App Review's pace: the version's What's New
// page, flags the code reads that the service lacks, and how long App Review takes now.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/FlagScan.h"
#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/Versions/VersionWaits.h"

namespace morvu::ReleaseCheck {

// At most one warning (rule "whatsnew"): the version's page not uploaded, or left a draft.
// `pages` are the app's pages on every platform; `repoPage` the repository's page for this release.
std::vector<Finding> whatsNew(const std::vector<WhatsNewPage>& pages, std::string_view version,
                              std::string_view platform, const std::optional<std::string>& repoPage);

// One error (rule "flags") per read whose key the service lacks, in the order given.
std::vector<Finding> flags(const std::vector<FlagRead>& missing);

// At most one note (rule "reviewtime"): how long App Review takes on the platform now.
std::vector<Finding> reviewTime(const std::vector<PlatformReviewTimes>& times, std::string_view platform);

} // namespace morvu::ReleaseCheck
