#pragma once
// What App Review will see of the version itself: whether it exists and can still change, its
// scheduled date, its build; the Content Rights answer; the App Review information.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Versions/ReviewInfo.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::ReleaseCheck {

// Findings (rules "version" and "build") on the store version named `name` on `platform`: none
// there, live, in review or past changing, a scheduled date gone by, no build attached, and the
// state and expiry of the TestFlight build attached (`build`, when the service lists it).
std::vector<Finding> version(const std::optional<StoreVersion>& version, std::string_view name,
                             std::string_view platform, const std::optional<ManagedBuild>& build, Moment now);

// At most one finding (rule "contentrights"): the question unanswered everywhere, or answered
// from the repository once the listing is pushed. `apple` is App Store Connect's word.
std::vector<Finding> contentRights(const std::optional<std::string>& apple, const std::optional<ContentRights>& repo);

// Findings (rules "review" and "limit") on the App Review information the version will have;
// `password` tells whether a demo account password will be sent with it.
std::vector<Finding> review(const ReviewInfo& info, bool password);

} // namespace morvu::ReleaseCheck
