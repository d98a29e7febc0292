#pragma once
// The app's in-app What's New pages as the service lists them. Only read; JSON output prints the
// answer's body.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// The page of one app version on one platform.
struct WhatsNewPage {
    UUID id;
    std::string platform; // "ios" or "macos", compared exactly
    std::string version;
    std::string url;
    std::string status; // "live", "scheduled", "draft" (no one sees it) or a word shown as it comes
    WhenTrue testFlight;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &WhatsNewPage::id},
            Field{"platform", &WhatsNewPage::platform},
            Field{"version", &WhatsNewPage::version},
            Field{"url", &WhatsNewPage::url},
            Field{"status", &WhatsNewPage::status},
            Field{"testFlight", &WhatsNewPage::testFlight},
        };
    }
};

// The answer of GET /v1/apps/<app>/whatsnew.
struct WhatsNewList {
    std::vector<WhatsNewPage> pages;

    static constexpr auto wireFields() { return std::tuple{Field{"pages", &WhatsNewList::pages}}; }
};

} // namespace morvu
