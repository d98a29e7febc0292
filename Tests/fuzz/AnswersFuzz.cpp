// The service's answers through the one reader, as the client takes them: the first byte picks the
// answer model (or the error body of a refused answer), the rest is the body. What decodes is
// drawn as the commands draw it, so a hostile value that the reader lets through reaches the
// pages people see too.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <unicode/timezone.h>

#include "FuzzSupport.h"
#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Apps/StatusText.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Events/EventsText.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Products/ProductText.h"
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Service/ChangeAnswers.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/BuildListing.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace AnswersFuzz {

using namespace morvu;

template <class T> std::optional<T> decoded(std::string_view body) {
    try {
        return Client::decoded<T>(Exchange{200, std::string(body)}).value;
    } catch (const CLIError&) {
        return std::nullopt; // "morvu's answer wasn't what this version of the CLI expects."
    }
}

const icu::TimeZone& zone() {
    static const std::unique_ptr<icu::TimeZone> pacific(icu::TimeZone::createTimeZone("America/Los_Angeles"));
    return *pacific;
}

// A fixed moment, so a run is the same each time.
const Clock::Moment now{std::chrono::milliseconds{1'780'000'000'000}};

void answer(unsigned char which, std::string_view body) {
    const TextStyle styled{true};
    switch (which % 12) {
    case 0:
        if (auto status = decoded<AppStatus>(body)) StatusText::lines(*status, std::nullopt, 5, styled, now);
        break;
    case 1: {
        // The status page with the store versions beside it: two bodies, cut at a byte 01.
        const auto bodies = FuzzSupport::parts(body, "\x01", 2);
        auto status = decoded<AppStatus>(bodies[0]);
        auto versions = decoded<StoreVersions>(bodies[1]);
        if (status && versions) StatusText::lines(*status, versions->versions, 5, styled, now);
        break;
    }
    case 2:
        if (auto builds = decoded<TestFlightBuilds>(body)) {
            BuildListing::rows(*builds, std::nullopt);
            BuildListing::rows(*builds, std::string("ios"));
        }
        break;
    case 3:
        decoded<StoreListing>(body);
        break;
    case 4:
        if (auto list = decoded<ProductList>(body)) Format::products(*list, styled);
        break;
    case 5:
        if (auto details = decoded<ProductDetails>(body)) Format::productDetails(*details, styled);
        break;
    case 6:
        if (auto list = decoded<EventList>(body)) Format::events(*list, zone(), styled, now);
        break;
    case 7:
        if (auto details = decoded<EventDetails>(body))
            Format::eventDetails(*details, zone(), styled, now);
        break;
    case 8:
        decoded<ChangeAnswer>(body);
        break;
    case 9:
        decoded<AppList>(body);
        break;
    case 10:
        decoded<Me>(body);
        break;
    default: {
        // A refused answer: its status from the next byte, its body the rest.
        static const int statuses[] = {400, 403, 404, 409, 422, 429, 500, 503};
        const int status = body.empty() ? 400 : statuses[static_cast<unsigned char>(body[0]) % 8];
        const CLIError error = Client::error(status, body.empty() ? body : body.substr(1));
        error.description();
        break;
    }
    }
}

} // namespace AnswersFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    AnswersFuzz::answer(data[0], FuzzSupport::text(data + 1, size - 1));
    return 0;
}
