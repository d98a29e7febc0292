#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductViewTests {

using morvu::Json;
using morvu::test::FakeService;
using ProductView = morvu::test::ToolTest;

constexpr const char* productPath = "/v1/apps/1234567/products/pro.monthly";

const std::string ready = R"({"product":{"productId":"pro.monthly","kind":"autorenewable","name":"Pro","state":"readytosubmit"},
  "localizations":[{"locale":"en-US","name":"Pro","description":"All of it"}],"images":[],"missing":[]})";

TEST_F(ProductView, JsonAddsSubmitWhenNothingIsMissingAndEachNeedOtherwise) {
    FakeService service;
    service.on("GET", productPath).json(200, ready);
    auto result = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto answer = Json::parse(result.out);
    EXPECT_EQ(answer["next"], (Json{{"submit", "morvu products submit pro.monthly --app 1234567"}}));
    EXPECT_EQ(answer["localizations"], Json::parse(ready)["localizations"]);

    auto lacking = Json::parse(ready);
    lacking["missing"] = Json::array({"reviewscreenshot", "price"});
    service.on("GET", productPath).json(200, lacking.dump());
    auto needs = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    auto next = Json::parse(needs.out)["next"];
    EXPECT_FALSE(next.contains("submit"));
    EXPECT_EQ(next["reviewScreenshot"], "morvu products review-screenshot pro.monthly <file> --app 1234567");
    EXPECT_EQ(next["price"], "morvu prices set --product pro.monthly <price> --app 1234567");
    EXPECT_EQ(next.size(), 2u);
}

TEST_F(ProductView, ThePageIsTheRenderersLinesAlone) {
    FakeService service;
    service.on("GET", productPath).json(200, ready);
    auto result = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_FALSE(result.out.starts_with("\n"));
    EXPECT_NE(result.out.find("\u2713 Ready for App Review.\nNext: morvu products submit pro.monthly\n"), std::string::npos)
        << result.out;
}

TEST_F(ProductView, AnUnknownProductIsNotFoundAndABadIdIsNeverSent) {
    FakeService service;
    service.on("GET", productPath).json(404, R"({"error":"not_found"})");
    auto missing = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(missing.exit, 7);
    EXPECT_EQ(missing.out, "");

    for (const char* command : {"view", "submit", "delete"}) {
        FakeService quiet;
        auto bad = Run{"products", command, "pro-monthly", "--app", "1234567"}.service(quiet).go();
        EXPECT_EQ(bad.exit, 2) << command;
        EXPECT_NE(bad.err.find("A product ID is letters, digits, periods and underscores, as "
                               "com.quillonworks.brackwater.pro."),
                  std::string::npos)
            << bad.err;
        EXPECT_TRUE(quiet.requests().empty()) << "refused before the token is even asked for";
    }
}

} // namespace ProductViewTests
