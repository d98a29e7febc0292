// Ctrl-Z while the tool draws (the update notice's koala with the cursor hidden and a background
// colour on, the spinner): while the job stands still, the shell gets its terminal back as it
// expects it (the cursor shown, styles reset, no frame on the line), and `fg` takes the drawing
// up again where it was. The tool runs as a job of a shell with job control, as at a prompt.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::StoppedDrawingTests {

using test::FakeService;
using test::TempDir;
namespace Answers = test::Answers;

constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursor = "\x1b[?25h";
// The start of a background colour: the koala's rows have them, nothing else written here does.
constexpr std::string_view backgroundColour = "\x1b[48;";
// Where a frame of the spinner starts: "\r[" and a stroke; nothing else written here has it.
constexpr std::string_view frameStart = "\r[";
// The line erased, and any style closed.
constexpr std::string_view cleared = "\r\x1b[2K\x1b[0m";
// What the shell says once the job has stopped, and after `fg`.
const std::string stopped = "[1]+  Stopped";
const std::string resumed = "stopped with 148";

// The terminal as the shell saw it, cut where the job stopped and where it was continued.
struct Seen {
    std::string beforeStop;
    std::string afterResume;
};

Seen cut(const std::string& shown) {
    const auto stop = shown.find(stopped);
    const auto resume = shown.find(resumed);
    if (stop == std::string::npos || resume == std::string::npos || resume < stop) {
        ADD_FAILURE() << "the job never stopped and went on:\n" << shown;
        return {};
    }
    return Seen{shown.substr(0, stop), shown.substr(resume + resumed.size())};
}

// The last cursor setting in the text: 'l' hidden, 'h' shown, 0 none.
char lastCursor(std::string_view text) {
    const auto hidden = text.rfind(hideCursor), shown = text.rfind(showCursor);
    if (hidden == std::string_view::npos && shown == std::string_view::npos) return 0;
    if (shown == std::string_view::npos) return 'l';
    if (hidden == std::string_view::npos) return 'h';
    return hidden > shown ? 'l' : 'h';
}

class StoppedDrawing : public test::ToolTest {
protected:
    // A run of bash at a terminal, playing the service for the tool it starts (see `script`).
    Run& job(Run& run) {
        return run.program("bash")
            .service(service)
            .token("t")
            .home(home.path())
            .env("TOOL", MORVU_BINARY)
            .env("MORVU_DOWNLOAD_URL", service.url() + "/cli")
            .terminal(100, 40);
    }
    // The tool with these words as a job of bash with job control: stopped, then continued in
    // the foreground with `fg`.
    static std::string script(const std::string& words) {
        return "set -m\n\"$TOOL\" " + words + "\necho \"stopped with $?\"\nfg\necho \"done with $?\"\n";
    }

    FakeService service; // the download host too, under /cli
    TempDir home;
};

// The koala peeks in after a command, its rows on a background colour and the cursor hidden; Ctrl-Z
// comes once it has begun to rise.
TEST_F(StoppedDrawing, TheKoalaLeavesTheCursorShownWhileStoppedAndPeeksOnAfterFg) {
    service.on("GET", "/v1/me").header("App-Update-Available", "9.9.9").json(404, R"({"error":"not_found"})");
    service.on("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").body("text/plain", "+ Faster\n");
    Run run{"-c", script("whoami")};
    auto result = job(run).updateNotifier().answer(std::string(backgroundColour), "\x1a").go();
    EXPECT_EQ(result.exit, 0) << result.out;
    const Seen seen = cut(result.out);
    EXPECT_EQ(lastCursor(seen.beforeStop), 'h') << "the cursor stays hidden while the job is stopped:\n"
                                                << seen.beforeStop;
    const auto colour = seen.beforeStop.rfind(backgroundColour);
    ASSERT_NE(colour, std::string::npos) << "the koala had begun to rise:\n" << seen.beforeStop;
    EXPECT_NE(seen.beforeStop.find("\x1b[0m", colour), std::string::npos)
        << "a background colour is left on while the job is stopped:\n" << seen.beforeStop;

    EXPECT_NE(seen.afterResume.find(hideCursor), std::string::npos) << "the cursor is hidden again:\n"
                                                                    << seen.afterResume;
    EXPECT_EQ(lastCursor(seen.afterResume), 'h') << seen.afterResume;
    EXPECT_NE(seen.afterResume.find("UPDATE AVAILABLE"), std::string::npos) << seen.afterResume;
    EXPECT_NE(seen.afterResume.find("done with 7"), std::string::npos) << seen.afterResume;
}

// The spinner turns while a change waits for approval: stopped, its frame is erased; after `fg`
// it turns again, and Ctrl-C then ends the wait as ever (and the script, bash seeing its job
// ended by it).
TEST_F(StoppedDrawing, TheSpinnerLeavesNoFrameWhileStoppedAndTurnsAgainAfterFg) {
    const std::string versions = "/v1/apps/1234567/versions";
    service.on("GET", versions)
        .json(200, R"({"primaryLocale":"en-US","versions":[{"versionId":"v-ios-13","platform":"ios","version":"1.3",
                   "state":"prepareforsubmission","editable":true,"deletable":true,"texts":[]}]})");
    Answers::holdForApproval(service, "DELETE", versions + "/v-ios-13", {"waiting"});
    const std::string words = "versions delete 1.3 --app 1234567";
    Run run{"-c", script(words)};
    auto result = job(run)
                      .answer(std::string(frameStart), "\x1a")
                      .answer(resumed, "")
                      .answer(std::string(frameStart), "\x03")
                      .go();
    EXPECT_EQ(result.exit, 130) << result.out;
    const Seen seen = cut(result.out);
    const auto frame = seen.beforeStop.rfind(frameStart);
    ASSERT_NE(frame, std::string::npos) << seen.beforeStop;
    EXPECT_NE(seen.beforeStop.find(cleared, frame), std::string::npos)
        << "the spinner's frame stands beside the shell's notice:\n" << seen.beforeStop;
    EXPECT_NE(seen.afterResume.find(frameStart), std::string::npos) << seen.afterResume;
}

} // namespace morvu::StoppedDrawingTests
