// Numbers in an events answer that a double can't hold: where the models don't read them, the
// answer is shown and --json gives them back as the service wrote them; where a model reads one,
// the answer is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EventsAnswerNumbersTests {

using morvu::test::FakeService;

using Events = morvu::test::ToolTest;

constexpr const char* eventsPath = "/v1/apps/1234567/events";

std::string answerWith(const std::string& number) {
    return R"({"events":[{"eventId":"6447000001","name":"Winter Climb","state":"approved","schedules":[],"x":[)" +
           number + R"(]}],"seen":)" + number + "}";
}

TEST_F(Events, ANumberNoModelReadsIsShownAndGivenBackAsWritten) {
    const std::string huge = "-1" + std::string(400, '0');
    for (const std::string& number : std::vector<std::string>{"1e400", "-1.5e999", "1E+400", huge}) {
        SCOPED_TRACE(number.substr(0, 12));
        FakeService service;
        service.on("GET", eventsPath).json(200, answerWith(number));
        auto people = Run{"events", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(people.exit, 0) << people.err;
        EXPECT_EQ(people.out, "\u25CF Winter Climb  approved  \u2013  no dates yet\n");

        auto json = Run{"events", "--app", "1234567", "--json"}.service(service).token("t").go();
        ASSERT_EQ(json.exit, 0) << json.err;
        EXPECT_NE(json.out.find("\"x\": [\n        " + number + "\n      ]"), std::string::npos) << json.out;
        EXPECT_NE(json.out.find("\"seen\": " + number + "\n"), std::string::npos) << json.out;
    }
}

TEST_F(Events, ANumberAModelReadsIsStillRefused) {
    FakeService service;
    service.on("GET", eventsPath)
        .json(200, R"({"events":[{"eventId":"6447000001","name":1e400,"state":"approved","schedules":[]}]})");
    for (const std::vector<std::string>& words : {std::vector<std::string>{"events", "--app", "1234567"},
                                                 std::vector<std::string>{"events", "--app", "1234567", "--json"}}) {
        auto result = morvu::test::Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 9);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n");
    }
}

} // namespace EventsAnswerNumbersTests
