/*
 * Checks screenshot addresses while answers are decoded, downloads a screenshot straight from its
 * link, and finds the build that a usage count points to. `readAddress` lets through only text
 * that reads as an address. `download` fetches that text only when `Address::isReachable` accepts
 * it, and maps a bad status or a thrown error to a CLIError.
 */
#include "MorvuCLI/TestFlight/FeedbackModels.h"

#include <string_view>

#include "MorvuCLI/Core/Address.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/Retry.h"

namespace morvu {
namespace feedbackModelsDetail {

bool hasScheme(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return false;
    }
    return true;
}

// Only the ASCII space counts here; control characters are checked separately by
// `Unicode::hasControls`.
bool hasBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

// A screenshot can be large (a 13-inch display's PNG); the transport's usual cap is for answers.
constexpr std::size_t largestScreenshot = std::size_t{64} << 20;

} // namespace feedbackModelsDetail

std::string FeedbackScreenshot::readAddress(const Json& value, const char* key) {
    using namespace feedbackModelsDetail;
    if (!value.is_string()) json_detail::fail("an address", key);
    const auto& text = value.get_ref<const std::string&>();
    // Any one failed test rejects the value with the same "an address" failure for `key`.
    if (!Unicode::isValidUtf8(text) || !hasScheme(text) || hasBlank(text) || Unicode::hasControls(text))
        json_detail::fail("an address", key);
    return text;
}

std::string FeedbackScreenshot::download() const {
    using namespace feedbackModelsDetail;
    // The link comes from the service's answer: it is fetched only over https (or in the clear
    // from this machine), never from a file, another scheme or a redirect.
    if (!Address::isReachable(url))
        throw CLIError(CLIError::Kind::failed,
                       "A feedback screenshot's link isn't an https address, so it wasn't fetched.");
    Http::Request request;
    request.method = "GET";
    request.url = url;
    request.timeout = std::chrono::seconds(60);
    request.maxBody = largestScreenshot;
    auto answer = retried(
        [&request] { return Http::send(request); },
        [](int status) {
            // Only 400–499 other than 429 is taken as an expired link. 429 and every other status,
            // 5xx included, are reported as unavailable.
            if (status >= 400 && status <= 499 && status != 429)
                return CLIError(CLIError::Kind::failed, "Apple's link to a feedback screenshot has expired (" +
                                                            std::to_string(status) +
                                                            "). Run it again for fresh links.");
            return CLIError(CLIError::Kind::unavailable,
                            "Apple didn't give a feedback screenshot (" + std::to_string(status) + ").");
        },
        [](const std::exception& error) {
            return CLIError(CLIError::Kind::unavailable,
                            std::string("Couldn't download a feedback screenshot from Apple: ") + error.what());
        });
    // The body is moved out, so these bytes are not copied again here.
    return std::move(answer.body);
}

const UsageBuild* TestFlightUsage::build(std::int64_t position) const {
    // The sign is checked before the unsigned cast, so −1 can't wrap to a huge index. With two
    // builds, positions 0 and 1 find a build, while 2 and −1 give nullptr.
    if (position < 0 || static_cast<std::uint64_t>(position) >= builds.size()) return nullptr;
    return &builds[static_cast<std::size_t>(position)];
}

} // namespace morvu
