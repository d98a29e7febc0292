// morvu products: an app's in-app purchases and subscriptions. `products` alone lists them; the
// other commands show one, make one, give it its languages and pictures, submit it or delete it.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Products/Create.h"
#include "morvu/Commands/Products/Delete.h"
#include "morvu/Commands/Products/List.h"
#include "morvu/Commands/Products/Localize.h"
#include "morvu/Commands/Products/PromoImage.h"
#include "morvu/Commands/Products/ReviewScreenshot.h"
#include "morvu/Commands/Products/Submit.h"
#include "morvu/Commands/Products/View.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::products {

void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [products, group] = addFamilyWithDefault(
        root, "products",
        "An app's in-app purchases and subscriptions: list and view them, or make one, give it its languages and "
        "files, submit it or delete it.",
        list);
    group->subcommands = {list::add(*products, list), view::add(*products),
                          create::add(*products),     localize::add(*products),
                          reviewscreenshot::add(*products), promoimage::add(*products),
                          submit::add(*products),     remove::add(*products)};

    // Set last: subcommands made after it would show the family's discussion as their own.
    products->footer("A product is made as a draft, at once, and so are its languages, review screenshot and image; "
                     "morvu products view says what App Review still needs. Submitting it to App Review and deleting "
                     "it wait for your approval in the morvu app (but one going with a version, which morvu submit "
                     "sends); Apple deletes one only before it's approved.");
}

} // namespace morvu::commands::products
