// morvu assets: an app's screenshots, app previews, header and search-results assets, kept in its
// repository and sent straight to Apple. Every command exists for all kinds at once, directly
// under `assets`, and for one kind under that kind's group (`assets header sizes`).
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "morvu/Commands/Assets/Pull.h"
#include "morvu/Commands/Assets/Push.h"
#include "morvu/Commands/Assets/Sizes.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::assets {

using Kinds = std::vector<AssetKind>;

// Short help for the `assets` group, handed to addGroup in add.
const char* abstract = "An app's App Store assets from its repo, sent straight to Apple: screenshots, app previews, "
                       "its header and search results assets.";

// The all-kinds help text, attached as the `assets` group's footer only after every subcommand
// exists.
const char* discussion =
    "Each kind has a folder in metadata/: screenshots/ (or fastlane's fastlane/screenshots/), previews/, header/ "
    "and search-results/, each <locale>/<display>/, a folder named as App Store Connect names the display "
    "(iPhone 6.9) or as Apple's placement group (IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE): morvu assets sizes lists "
    "both, with the sizes each takes. A file straight in a language's folder goes by its size. Each folder's files "
    "go in their names' order (2 before 10). A display with no files in the repo is left as it is; one with files "
    "shows exactly those. morvu assets pull starts the repo from what App Store Connect shows; push sends every "
    "kind at once.";

// The one-line help and the footer text for one kind's group.
struct GroupText {
    const char* abstract;
    const char* discussion;
};

// Covers each AssetKind in the switch; the texts describe where the repo keeps that kind.
GroupText groupText(AssetKind kind) {
    switch (kind) {
    case AssetKind::screenshots:
        return {"An app's App Store screenshots from its repo, sent straight to Apple.",
                "In metadata/screenshots/<locale>/<display>/, or fastlane's fastlane/screenshots/<locale>/, each "
                "display told by its size."};
    case AssetKind::previews:
        return {"An app's app previews, the videos before its screenshots, from its repo, sent straight to Apple.",
                "In metadata/previews/<locale>/<display>/, as .mov, .mp4 or .m4v, up to 3 per display size. Each "
                "video's poster frame can be set in metadata/previews/frames.json, by its path from there: "
                "{\"en-US/iPhone 6.9/01.mov\": \"00:00:05:00\"}; one without gets Apple's."};
    case AssetKind::header:
        return {"The image or video atop an app's product page, from its repo, sent straight to Apple.",
                "One a language, in metadata/header/<locale>/: iOS and iPadOS 27 show it. A video's poster frame is "
                "set in metadata/header/frames.json, as previews' are."};
    case AssetKind::searchResults:
        return {"The image or video an app shows in App Store search results, from its repo, sent straight to Apple.",
                "One a language, in metadata/search-results/<locale>/: iOS and iPadOS 27 show it; without one, the "
                "App Store shows the app's events, previews and screenshots there. The same file as the header's is "
                "sent once. A video's poster frame is set in metadata/search-results/frames.json."};
    }
    // Reached only by a value outside the switch's cases, which then gets empty help texts.
    return {"", ""};
}

// One kind's group: `assets screenshots`, `assets search-results`, ….
void addKindGroup(CLI::App& assets, AssetKind kind) {
    const auto text = groupText(kind);
    // The group's command word comes from AssetKinds::command, e.g. `search-results` for
    // searchResults.
    CLI::App* group = addGroup(assets, std::string(AssetKinds::command(kind)), text.abstract);
    // Each kind group's commands get a one-element list, so `assets header push` sends headers
    // alone.
    pull::add(*group, {kind});
    push::add(*group, {kind});
    sizes::add(*group, {kind});
    // Set after the three subcommands, for the same reason the `assets` footer is set last.
    group->footer(text.discussion);
}

void add(CLI::App& root) {
    CLI::App* assets = addGroup(root, "assets", abstract);
    // One group per kind in AssetKinds::all, made before the all-kinds commands are added directly
    // under `assets`.
    for (AssetKind kind : AssetKinds::all) addKindGroup(*assets, kind);
    // Copies the kind list into the vector type that pull, push and sizes take.
    const Kinds every(std::begin(AssetKinds::all), std::end(AssetKinds::all));
    pull::add(*assets, every);
    push::add(*assets, every);
    sizes::add(*assets, every);
    // Set last: subcommands made after it would show the family's discussion as their own.
    assets->footer(discussion);
}

} // namespace morvu::commands::assets
