#pragma once
// The What's New pages of `kit whats-new` for people and as rows, and the done text of an upload.
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// One row per page (platform, version, state, whether TestFlight shows it), then a note that pages
// go by version. No pages: how to upload one.
std::vector<std::string> pages(const WhatsNewList& list, TextStyle style);

// One row per page, the page ID as a lower-case UUID.
Table pagesTable(const WhatsNewList& list);

// "✓ Uploaded the iOS 2.5 page, published once 2.5 is out." with a dim note, or "… as a draft.",
// then the line suggesting TestFlight builds show it.
std::string pageUploaded(std::string_view platform, std::string_view version, bool draft, TextStyle style);

} // namespace morvu::MorvuKitText
