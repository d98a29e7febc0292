/*
 * Builds the follow-up commands for product answers. needs maps each word of a product's missing
 * list to a label and a runnable command, shell-quoting the product ID and the group name. product
 * offers view, submit and delete according to the product's state. productDetails offers the
 * commands for what is missing, or submit once nothing is.
 */
#include "MorvuCLI/Products/ProductNext.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::NextFor {

std::vector<Next::Need> needs(const ProductDetails& details) {
    const std::string& id = details.product.productId;
    const std::string p = Format::shellWord(id);
    // A product without a group, or a group without a name, gives an empty group word.
    const std::string group = details.group && details.group->name ? *details.group->name : "";
    const std::string g = Format::shellWord(group);
    // Keyed by the service's missing words; Next::matched drops rows whose word is not in missing
    // and follows missing's order.
    std::vector<Next::NeedRow> rows{
        {"localization",
         {"localize", "a language",
          Next::words("products localize", {id},
                      "--language en-US --display-name <name> --description <text>")}},
        {"grouplocalization",
         {"localizeGroup", "the group's language",
          "products localize --group " + g + " --language en-US --display-name <name>"}},
        {"reviewscreenshot",
         {"reviewScreenshot", "a review screenshot",
          Next::words("products review-screenshot", {id, Next::blank("<file>")})}},
        {"price", {"price", "a price", "prices set --product " + p + " <price>"}},
        {"availability",
         {"availability", "where it's on sale", "availability set --product " + p + " --regions <regions>"}},
    };
    // A group goes by its name alone, and a product by its ID: a row naming one that no shell
    // word can hold is left out by Next::matched.
    return Next::matched(details.missing, rows);
}

// view is always offered.
Next::Commands product(const StoreProduct& product, std::int64_t app) {
    const std::string& p = product.productId;
    const std::string state = product.state.value_or("");
    Next::Commands map{{"view", Next::command(Next::words("products view", {p}), app)}};
    // Submit is offered only in the states from which a new submission can start.
    if (Next::among(state, {"readytosubmit", "rejected", "developeractionneeded"}))
        map["submit"] = Next::command(Next::words("products submit", {p}), app);
    // Delete is offered in every state except approved, under review or removed from sale, and
    // that includes unknown or absent states.
    if (!Next::among(state, {"approved", "waitingforreview", "inreview", "removedfromsale", "developerremovedfromsale"}))
        map["delete"] = Next::command(Next::words("products delete", {p}), app);
    return map;
}

Next::Commands productDetails(const ProductDetails& details, std::int64_t app) {
    // While anything is missing, only those commands are offered; with nothing missing, submit is
    // the single next step.
    if (!details.missing.empty()) return Next::commandsFor(needs(details), app);
    return {{"submit", Next::command(Next::words("products submit", {details.product.productId}), app)}};
}

} // namespace morvu::NextFor
