/*
 * Checks how saved feedback is named and written. Feedback::fileStem joins a kind and an ID into a
 * file-name stem, percent-escaping bytes so that every result, with the endings a saved file gets,
 * passes Files::isSafeName, and no two pairs share a stem. Feedback::screenshotExtension picks the
 * extension from a link's path, falling back to png. Feedback::note writes a few lines of facts
 * followed by the tester's comment exactly as it was sent.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/FeedbackSave.h"
#include "support/Decoding.h"
#include "support/UserZone.h"

namespace morvu::FeedbackSaveTests {
namespace {

using morvu::test::read;

// Traced from the cases: a dot that begins the ID, follows another dot or ends it becomes %2E, so
// "a..b." gives "a.%2Eb%2E". '/', '\\', ':', space, newline, '%' and non-ASCII bytes are escaped,
// while '_' and inner dots stay. A '-' is escaped only in the kind, so the first '-' of a stem
// always separates kind from ID. An empty ID still gives "crash-".
TEST(FeedbackFileNames, OrdinaryNamesStayAndHostileOnesBecomeOneHarmlessName) {
    struct Case {
        std::string kind, id, stem;
    };
    for (const auto& c : std::vector<Case>{
             {"screenshot", "0aa1c3e9-77b1-4f2e-9d1c-2b1c8f0e4a11", "screenshot-0aa1c3e9-77b1-4f2e-9d1c-2b1c8f0e4a11"},
             {"crash", "AbC_123.v2", "crash-AbC_123.v2"},
             {"crash", "../../.ssh/authorized_keys", "crash-%2E%2E%2F.%2E%2F.ssh%2Fauthorized_keys"},
             {"crash", "..", "crash-%2E%2E"},
             {"crash", ".", "crash-%2E"},
             {"crash", "", "crash-"},
             {"crash", "a..b.", "crash-a.%2Eb%2E"},
             {"crash", "C:\\x y%2F\n", "crash-C%3A%5Cx%20y%252F%0A"},
             {"crash", "caf\xc3\xa9", "crash-caf%C3%A9"},
             {"../x", "1", "%2E%2E%2Fx-1"},
             {".hidden", "1", "%2Ehidden-1"},
             {"a-b", "c", "a%2Db-c"},
             {"a", "b-c", "a-b-c"},
         }) {
        const auto stem = Feedback::fileStem(c.kind, c.id);
        EXPECT_EQ(stem, c.stem) << c.kind << " " << c.id;
        // Each ending is appended to the bare stem, so the stem must be safe both on its own and
        // as the prefix of any of these names.
        for (const char* end : {".txt", ".crash", "-1.png"})
            EXPECT_TRUE(Files::isSafeName(stem + end)) << stem + end;
    }
    // different pairs never share a name
    std::set<std::string> stems;
    // Without escaping, each neighbouring pair would meet on one name: "a-b"+"c" and "a"+"b-c"
    // both spell "a-b-c", and "." and "%2E" would both spell "%2E". Escaping '%' as %25 keeps a
    // literal "%2E" apart from an escaped dot.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"a-b", "c"}, {"a", "b-c"}, {"a", "b%2Dc"}, {"a%2Db", "c"}, {"x", "."}, {"x", "%2E"}, {"x", "/"}, {"x", "%2F"}};
    for (const auto& [kind, id] : pairs) stems.insert(Feedback::fileStem(kind, id));
    // A set drops duplicates, so equal sizes mean all eight stems differ.
    EXPECT_EQ(stems.size(), pairs.size());
}

// The query and the fragment are ignored, and the case is kept ("JPEG"). A dot in a directory, a
// name that is only ".png", a trailing dot, an escaped slash, or an extension of eleven characters
// each fall back to png. Ten characters are still accepted.
TEST(FeedbackFileNames, TheExtensionComesFromTheLinksPathOrIsPng) {
    struct Case {
        const char* url;
        const char* extension;
    };
    for (const auto& c : std::vector<Case>{
             {"https://apple.example/shots/a.jpg", "jpg"},
             {"https://apple.example/shots/a.JPEG?sig=x.y&e=1", "JPEG"},
             {"https://apple.example/shots/a", "png"},
             {"https://apple.example/shots.v2/a", "png"},
             {"https://apple.example", "png"},
             {"https://apple.example/a.heic#frag.txt", "heic"},
             {"https://apple.example/.png", "png"},
             {"https://apple.example/a.", "png"},
             {"https://apple.example/a.x%2F..%2Fy", "png"},
             {"https://apple.example/a.abcdefghijk", "png"},
             {"https://apple.example/a.abcdefghij", "abcdefghij"},
         })
        EXPECT_EQ(Feedback::screenshotExtension(c.url), c.extension) << c.url;
}

// The zone is pinned so that 18:05Z shows as 11:05 AM local time.
TEST(FeedbackNote, FactsThenTheNoteAsSent) {
    test::UserZone zone("America/Los_Angeles");
    const auto now = *IsoDate::parse("2026-03-10T20:00:00Z");
    const auto page = read<FeedbackPage>(R"({"feedback": [
        {"feedbackId": "f1", "kind": "screenshot", "createdAt": "2026-03-10T18:05:00Z",
         "comment": "Map is blank\n\n  after rotating\u001b[2J\n", "email": "ada@example.com",
         "build": {"platform": "ios", "version": "1.2", "number": "45"}, "screenshots": []},
        {"feedbackId": "c1", "kind": "crash", "createdAt": "2026-03-10T18:05:00Z", "screenshots": []}]})");
    // Kind and local time come first, then the build with its platform spelled "iOS" and its
    // number in parentheses, then the sender, then a blank line, then the comment with its escape
    // sequence and its own line breaks left in, ending with one more newline.
    EXPECT_EQ(Feedback::note(page.feedback[0], now), "screenshot 11:05\xE2\x80\xAF" "AM\n"
                                                     "Build iOS 1.2 (45)\n"
                                                     "From ada@example.com\n"
                                                     "\n"
                                                     "Map is blank\n\n  after rotating\x1b[2J\n\n");
    // A crash with no build, email or comment gets only the header line.
    EXPECT_EQ(Feedback::note(page.feedback[1], now), "crash 11:05\xE2\x80\xAF" "AM\n");
}

} // namespace
} // namespace morvu::FeedbackSaveTests
