/*
 * Checks ProductLocalize, which sets or removes a product's display name and description in a
 * language, or sets a subscription group's display name, custom name or use-app-name flag.
 * refusal() runs its checks in a fixed order and returns the first failing message. request(appId)
 * gives the method, path, optional JSON body and done line, with the language percent-encoded as a
 * single path segment, and an empty, "." or ".." language makes request throw CLIError.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Products/ProductLocalize.h"

namespace ProductLocalizeTests {

using namespace morvu;

// A product request in en-US with nothing yet to set; each case adds the fields it tests.
ProductLocalize forProduct() {
    ProductLocalize asked;
    asked.productId = "pro.monthly";
    asked.language = "en-US";
    return asked;
}

// A group request, named by the group alone, with no product ID.
ProductLocalize forGroup() {
    ProductLocalize asked;
    asked.group = "Pro";
    asked.language = "en-US";
    return asked;
}

TEST(ProductLocalize, ChecksInTheirOrder) {
    const std::string both = "Name a product, or a group with --group, but not both.";
    const std::string removeOnly = "--remove takes a product's language off, nothing more.";
    struct Case {
        const char* what;
        ProductLocalize asked;
        std::optional<std::string> refusal;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, ProductLocalize asked, std::optional<std::string> refusal) {
        cases.push_back({what, std::move(asked), std::move(refusal)});
    };
    {
        // One message covers both no target and two targets.
        ProductLocalize a;
        a.language = "en-US";
        a.displayName = "Pro";
        add("neither product nor group", a, both);
    }
    {
        auto a = forProduct();
        a.group = "Pro";
        a.displayName = "Pro";
        add("both product and group", a, both);
    }
    {
        auto a = forProduct();
        a.productId = "pro-monthly";
        add("a bad product ID", a, std::string(ProductId::rule));
    }
    {
        // Removal passes with nothing set, and adding a display name to the same request makes it
        // refused.
        auto a = forProduct();
        a.remove = true;
        add("remove alone", a, std::nullopt);
        a.displayName = "Pro";
        add("remove with a display name", a, removeOnly);
    }
    {
        // Removal is for a product's language only, so a group with remove gets the same refusal.
        auto a = forGroup();
        a.remove = true;
        add("remove with a group and no product", a, removeOnly);
    }
    {
        auto a = forProduct();
        add("a product with nothing to set", a, "Give --display-name or --description.");
        // There is still nothing to set, yet the group-option message wins, so group-only options
        // are checked before the nothing-to-set rule.
        a.useAppName = true;
        add("a product with a group's option", a, "--custom-name and --use-app-name are a group's.");
    }
    {
        auto a = forProduct();
        a.description = "All of it";
        add("a product with only a description", a, std::nullopt);
    }
    {
        auto a = forGroup();
        add("a group with nothing to set", a, "Give --display-name, --custom-name or --use-app-name.");
        // Likewise a product-only description on a group is reported before the group's missing
        // texts.
        a.description = "x";
        add("a group with a description", a, "--description is a product's: a group has --display-name and --custom-name.");
    }
    {
        auto a = forGroup();
        a.customName = "Y";
        a.useAppName = true;
        add("custom name and app name", a, "Give --custom-name or --use-app-name, not both.");
    }
    for (const auto& c : cases) EXPECT_EQ(c.asked.refusal(), c.refusal) << c.what;
}

TEST(ProductLocalize, EachCaseSendsItsRequestAndSaysItsLine) {
    struct Case {
        const char* what;
        ProductLocalize asked;
        std::string method;
        std::string path;
        std::optional<std::string> body; // the bytes sent
        std::string done;
    };
    std::vector<Case> cases;
    {
        auto a = forGroup();
        a.useAppName = true;
        // A group's request puts the group name in the body after any names, not in the path; only
        // the language is a path segment, under app 42.
        cases.push_back({"only the app's name", a, "PUT", "/v1/apps/42/groups/localizations/en-US",
                         R"({"group":"Pro","useAppName":true})",
                         "\u2713 Set the group Pro to show the app's name above it in en-US."});
        a.displayName = "Premium";
        cases.push_back({"a display name and the app's name", a, "PUT", "/v1/apps/42/groups/localizations/en-US",
                         R"({"name":"Premium","group":"Pro","useAppName":true})",
                         "\u2713 Set the group Pro's display name in en-US, showing the app's name above it."});
    }
    {
        auto a = forGroup();
        a.displayName = "X";
        a.customName = "Y";
        // customName is sent under the key appName.
        cases.push_back({"display and custom names", a, "PUT", "/v1/apps/42/groups/localizations/en-US",
                         R"({"name":"X","appName":"Y","group":"Pro"})",
                         "\u2713 Set the group Pro's display name and custom name in en-US."});
    }
    {
        auto a = forProduct();
        a.description = "Everything";
        cases.push_back({"only a description", a, "PUT", "/v1/apps/42/products/pro.monthly/localizations/en-US",
                         R"({"description":"Everything"})", "\u2713 Set pro.monthly's description in en-US."});
        // The same request with a name and another language: the path follows the language and
        // both texts are sent, name first.
        a.displayName = "Pro";
        a.language = "sv";
        cases.push_back({"both texts", a, "PUT", "/v1/apps/42/products/pro.monthly/localizations/sv",
                         R"({"name":"Pro","description":"Everything"})",
                         "\u2713 Set pro.monthly's display name and description in sv."});
    }
    {
        auto a = forProduct();
        a.remove = true;
        a.language = "de-DE";
        // Removal is a DELETE with no body, and its done line says Took.
        cases.push_back({"a language taken off", a, "DELETE", "/v1/apps/42/products/pro.monthly/localizations/de-DE",
                         std::nullopt, "\u2713 Took de-DE off pro.monthly."});
    }
    {
        auto a = forProduct();
        a.displayName = "Pro";
        // Slashes, ? and # are percent-encoded so the language stays one segment while dots pass
        // through; the done line shows the language as typed.
        a.language = "../../jobs/x?y#z";
        cases.push_back({"a language that would change the path stays one segment", a, "PUT",
                         "/v1/apps/42/products/pro.monthly/localizations/..%2F..%2Fjobs%2Fx%3Fy%23z",
                         R"({"name":"Pro"})", "\u2713 Set pro.monthly's display name in ../../jobs/x?y#z."});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = c.asked.request(42);
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        // A body is compared as its JSON text, and no body must meet nullopt.
        EXPECT_EQ(request.body ? std::optional<std::string>(JsonText::body(*request.body)) : std::nullopt, c.body);
        EXPECT_EQ(request.done, c.done);
    }
}

// Empty, . and .. would name no segment of their own in the path, so request itself throws
// CLIError, for products and groups alike, with no refusal() call first.
TEST(ProductLocalize, RefusesALanguageThatNamesNoSegment) {
    for (std::string language : {"", ".", ".."}) {
        auto a = forProduct();
        a.displayName = "Pro";
        a.language = language;
        EXPECT_THROW(a.request(42), CLIError) << language;
        auto g = forGroup();
        g.displayName = "Pro";
        g.language = language;
        EXPECT_THROW(g.request(42), CLIError) << language;
    }
}

} // namespace ProductLocalizeTests
