// morvu assets: an app's screenshots, app previews, header and search-results assets, kept in its
// repository and sent straight to Apple. Every command exists for all kinds at once, directly
// under `assets`, and for one kind under that kind's group (`assets header sizes`).
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/SizesText.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/AssetsPull.h"
#include "morvu/Commands/AssetsPush.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace assetsFamily {

using Kinds = std::vector<AssetKind>;

const char* abstract = "An app's App Store assets from its repo, sent straight to Apple: screenshots, app previews, "
                       "its header and search results assets.";

const char* discussion =
    "Each kind has a folder in metadata/: screenshots/ (or fastlane's fastlane/screenshots/), previews/, header/ "
    "and search-results/, each <locale>/<display>/, a folder named as App Store Connect names the display "
    "(iPhone 6.9) or as Apple's placement group (IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE): morvu assets sizes lists "
    "both, with the sizes each takes. A file straight in a language's folder goes by its size. Each folder's files "
    "go in their names' order (2 before 10). A display with no files in the repo is left as it is; one with files "
    "shows exactly those. morvu assets pull starts the repo from what App Store Connect shows; push sends every "
    "kind at once.";

struct GroupText {
    const char* abstract;
    const char* discussion;
};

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
    return {"", ""};
}

// Apple's displays for the chosen kinds, as the service has them now: the catalog itself as JSON
// (one kind's member alone in a kind group), a table for CSV or Markdown, or lines for people.
struct Sizes : Command {
    Kinds kinds;
    AppOption target;
    TableOptions options;

    explicit Sizes(Kinds chosen) : kinds(std::move(chosen)) {}

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    // A kind group's JSON: the answer's member of the kind alone, exactly as sent (an empty list
    // when there is none); nothing when the answer is no JSON object, which then prints whole.
    std::optional<Json> oneKind(const std::string& body) const {
        if (kinds.size() >= 2) return std::nullopt;
        auto answer = JsonText::tryParse(body);
        if (!answer || !answer->is_object()) return std::nullopt;
        const std::string member(AssetKinds::wire(kinds.front()));
        auto found = answer->find(member);
        return Json{{member, found == answer->end() ? Json::array() : *found}};
    }

    void run() override {
        Client client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto catalog = assetCatalog(client, appId);

        if (options.json())
            if (auto member = oneKind(catalog.body)) {
                options.emit(*member, "");
                return;
            }
        if (options.rows()) {
            options.printRows(SizesText::assetSizesTable(catalog.value, kinds));
            return;
        }
        if (options.json()) {
            printLine(Format::json(catalog.body, Next{}));
            return;
        }
        for (const auto& line : SizesText::assetSizes(catalog.value, kinds, TextStyle::current())) printLine(line);
    }
};

void addSizes(CLI::App& parent, const Kinds& kinds) {
    const std::string which = kinds.size() >= 2 ? "each kind of asset" : AssetKinds::words(kinds);
    auto sizes = std::make_shared<Sizes>(kinds);
    CLI::App* node = addCommand(parent, "sizes",
                                "Apple's displays for " + which +
                                    ", as App Store Connect has them now, and the sizes each takes.",
                                sizes);
    sizes->add(*node);
    node->footer("Read from Apple's own catalog, so a display Apple adds is here at once. A folder named as a "
                 "display's name (iPhone Duo; its inch mark left out) or its ID holds its files; iPhone's and iPad's "
                 "screenshots and previews may be turned sideways.");
}

// One kind's group: `assets screenshots`, `assets search-results`, ….
void addKindGroup(CLI::App& assets, AssetKind kind) {
    const auto text = groupText(kind);
    CLI::App* group = addGroup(assets, std::string(AssetKinds::command(kind)), text.abstract);
    addAssetsPull(*group, {kind});
    addAssetsPush(*group, {kind});
    addSizes(*group, {kind});
    group->footer(text.discussion);
}

void addAssets(CLI::App& root) {
    CLI::App* assets = addGroup(root, "assets", abstract);
    for (AssetKind kind : AssetKinds::all) addKindGroup(*assets, kind);
    const Kinds every(std::begin(AssetKinds::all), std::end(AssetKinds::all));
    addAssetsPull(*assets, every);
    addAssetsPush(*assets, every);
    addSizes(*assets, every);
    // Set last: subcommands made after it would show the family's discussion as their own.
    assets->footer(discussion);
}

const FamilyRegistration assetsRegistration{20, addAssets};

} // namespace assetsFamily
} // namespace morvu
