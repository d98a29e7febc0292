#include "morvu/Commands/Assets/Sizes.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/SizesText.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::assets::sizes {

using Kinds = std::vector<AssetKind>;

// Apple's displays for the chosen kinds, as the service has them now: the catalog itself as JSON
// (one kind's member alone in a kind group), a table for CSV or Markdown, or lines for people.
struct Sizes : AppCommand<TableOptions> {
    Kinds kinds;

    explicit Sizes(Kinds chosen) : kinds(std::move(chosen)) {}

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

void add(CLI::App& parent, const Kinds& kinds) {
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

} // namespace morvu::commands::assets::sizes
