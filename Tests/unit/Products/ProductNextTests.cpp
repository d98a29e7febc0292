/*
 * Checks NextFor, which turns a product or its details into suggested follow-up commands keyed by
 * name. For a product, view is always offered, and submit and delete depend on the state word. For
 * details, needs maps the service's missing list to Need entries, and productDetails turns them
 * into full commands carrying the app ID, offering submit only when nothing is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Products/ProductNext.h"

namespace ProductNextTests {

using morvu::Next;
using Commands = Next::Commands;
namespace NextFor = morvu::NextFor;

namespace {

morvu::StoreProduct product(std::optional<std::string> state) {
    morvu::StoreProduct p;
    p.productId = "com.koala.pro";
    p.kind = "autorenewable";
    p.state = std::move(state);
    return p;
}

} // namespace

TEST(NextProduct, ByState) {
    struct Case {
        std::optional<std::string> state;
        bool submit, remove;
    };
    // No state allows only delete; readytosubmit, rejected and developeractionneeded allow submit
    // and delete; missingmetadata allows only delete; every other listed state allows neither, and
    // view is offered in each case.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, false, true},
             {"readytosubmit", true, true},
             {"rejected", true, true},
             {"developeractionneeded", true, true},
             {"missingmetadata", false, true},
             {"approved", false, false},
             {"waitingforreview", false, false},
             {"inreview", false, false},
             {"removedfromsale", false, false},
             {"developerremovedfromsale", false, false},
         }) {
        auto map = NextFor::product(product(c.state), 9);
        EXPECT_EQ(map.at("view"), "morvu products view com.koala.pro --app 9");
        EXPECT_EQ(map.count("submit"), c.submit ? 1u : 0u) << c.state.value_or("(none)");
        EXPECT_EQ(map.count("delete"), c.remove ? 1u : 0u) << c.state.value_or("(none)");
        if (c.submit) {
            EXPECT_EQ(map.at("submit"), "morvu products submit com.koala.pro --app 9");
        }
        if (c.remove) {
            EXPECT_EQ(map.at("delete"), "morvu products delete com.koala.pro --app 9");
        }
    }
}

TEST(NextProduct, DetailsNeedsInTheServiceOrder) {
    morvu::ProductDetails d;
    d.product = product("missingmetadata");
    d.group = morvu::StoreGroup{"g1", "Koala Club"};
    // needs keeps the service's order, drops unknown entries like somethingnew, and quotes the
    // group's name with the language set to en-US.
    d.missing = {"availability", "grouplocalization", "price", "reviewscreenshot", "localization", "somethingnew"};
    auto needs = NextFor::needs(d);
    EXPECT_EQ(needs, (std::vector<Next::Need>{
                         {"availability", "where it's on sale", "availability set --product com.koala.pro --regions <regions>"},
                         {"localizeGroup", "the group's language",
                          "products localize --group 'Koala Club' --language en-US --display-name <name>"},
                         {"price", "a price", "prices set --product com.koala.pro <price>"},
                         {"reviewScreenshot", "a review screenshot", "products review-screenshot com.koala.pro <file>"},
                         {"localize", "a language",
                          "products localize com.koala.pro --language en-US --display-name <name> --description <text>"},
                     }));
    // Each need becomes a command prefixed with morvu and followed by --app 9, and while anything
    // is missing no submit is offered.
    EXPECT_EQ(NextFor::productDetails(d, 9).size(), 5u);
    EXPECT_EQ(NextFor::productDetails(d, 9).at("price"), "morvu prices set --product com.koala.pro <price> --app 9");

    // without a group name the group is the empty word
    d.group.reset();
    d.missing = {"grouplocalization"};
    EXPECT_EQ(NextFor::needs(d).at(0).words, "products localize --group '' --language en-US --display-name <name>");

    // only unknown entries: nothing to suggest, and no submit either
    d.missing = {"somethingnew"};
    EXPECT_TRUE(NextFor::productDetails(d, 9).empty());
    // An empty list leaves submit as the only command, even though this product's state is
    // missingmetadata.
    d.missing.clear();
    EXPECT_EQ(NextFor::productDetails(d, 9), (Commands{{"submit", "morvu products submit com.koala.pro --app 9"}}));
}

} // namespace ProductNextTests
