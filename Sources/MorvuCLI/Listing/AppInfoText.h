#pragma once
// What App Store Connect holds about an app beyond its versions, for people: the Content Rights
// answer, the categories, the age rating with its questionnaire, and the TestFlight test
// information that Beta App Review reads. Texts from the service are shown without control
// characters (other than line feed and tab), so none can move the cursor or restyle the page.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/TestInfo.h"

namespace morvu::Format {

// Category values of the service ("foodanddrink", "gamespuzzle") → names people read.
const std::map<std::string, std::string, std::less<>>& categoryNames();

// The one line "Third-party content  none" (or "used, with the rights to it", or not answered).
std::string contentRights(const std::optional<ContentRights>& rights, TextStyle style);
// The "Primary" and "Secondary" lines, subcategories after a colon.
TextLayout::Lines categories(const AppInfo::Categories& categories, TextStyle style);
// "✓ Set the primary category to Games (Puzzle) and took the secondary off."
std::string categoriesSet(const std::optional<std::string>& primary, const std::vector<std::string>& subcategories,
                          const std::optional<std::string>& secondary,
                          const std::vector<std::string>& secondarySubcategories);
// The rating heading, then the questionnaire's answers grouped as "How often", "Yes or no"
// and "Other".
TextLayout::Lines ageRating(const AppInfo& info, TextStyle style);
// The rating as people read it ("seventeenplus" → "17+"), "not yet" without one; a value
// outside the known ratings comes back unchanged.
std::string ageRating(const std::optional<std::string>& rating);
// The card of the TestFlight test information: Beta App Review's contact and sign-in, what
// testers read in each language, and what is still missing.
TextLayout::Lines testInfo(const TestInfo& info, std::string_view ids, TextStyle style);

} // namespace morvu::Format
