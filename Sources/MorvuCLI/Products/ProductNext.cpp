#include "MorvuCLI/Products/ProductNext.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::NextFor {

std::vector<Next::Need> needs(const ProductDetails& details) {
    const std::string p = Format::shellWord(details.product.productId);
    const std::string g = Format::shellWord(details.group && details.group->name ? *details.group->name : "");
    return Next::matched(details.missing,
                   {
                       {"localization",
                        {"localize", "a language",
                         "products localize " + p + " --language en-US --display-name <name> --description <text>"}},
                       {"grouplocalization",
                        {"localizeGroup", "the group's language",
                         "products localize --group " + g + " --language en-US --display-name <name>"}},
                       {"reviewscreenshot",
                        {"reviewScreenshot", "a review screenshot", "products review-screenshot " + p + " <file>"}},
                       {"price", {"price", "a price", "prices set --product " + p + " <price>"}},
                       {"availability",
                        {"availability", "where it's on sale", "availability set --product " + p + " --regions <regions>"}},
                   });
}

Next::Commands product(const StoreProduct& product, std::int64_t app) {
    const std::string p = Format::shellWord(product.productId);
    const std::string state = product.state.value_or("");
    Next::Commands map{{"view", Next::command("products view " + p, app)}};
    if (Next::among(state, {"readytosubmit", "rejected", "developeractionneeded"}))
        map["submit"] = Next::command("products submit " + p, app);
    if (!Next::among(state, {"approved", "waitingforreview", "inreview", "removedfromsale", "developerremovedfromsale"}))
        map["delete"] = Next::command("products delete " + p, app);
    return map;
}

Next::Commands productDetails(const ProductDetails& details, std::int64_t app) {
    if (!details.missing.empty()) return Next::commandsFor(needs(details), app);
    return {{"submit", Next::command("products submit " + Format::shellWord(details.product.productId), app)}};
}

} // namespace morvu::NextFor
