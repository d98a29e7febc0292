/*
 * Downloads a batch of offer codes, or first waits for Apple to make it, and writes the answer's
 * bytes to a private file. `waiting` polls the batch inside a spinner until a 2xx answer arrives,
 * then hands over to `fetch`. `fetch` sends the download request and passes the body to `write`,
 * which stores the file and then reports the count of codes it holds. All three share one path to
 * the file and one Output, and each failure throws a CLIError.
 */
#include "MorvuCLI/Products/OfferDownload.h"

#include <optional>
#include <tuple>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Products/CodesFile.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Store/PrivateFile.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::OfferDownload {
namespace offerdownload_detail {

// The body of a 409 while Apple is still making the codes.
struct Still {
    std::optional<std::string> error;
    static constexpr auto wireFields() { return std::tuple{Field{"error", &Still::error}}; }
};

// Whether an answer to a batch check means Apple hasn't made the codes yet.
bool notYet(const Exchange& answer) {
    // Any 5xx counts as not yet; among 4xx answers only a 409 can.
    if (answer.status >= 500) return true;
    if (answer.status != 409) return false;
    try {
        // A 409 whose body can't be decoded, or whose error is anything else, is treated as a real
        // refusal.
        return Client::decode<Still>(answer.body).error == std::optional<std::string>("codes_not_ready");
    } catch (const DecodeError&) {
        return false;
    } catch (const Json::exception&) {
        return false;
    }
}

CLIError stillMaking(std::string_view later) {
    return CLIError(CLIError::Kind::pending, "Apple is still making them after an hour. Later: " + std::string(later));
}

std::size_t codesIn(std::string_view bytes) {
    // Counted over the text with each ill-formed sequence read as U+FFFD; a copy is made only
    // when there is something to repair, since the file may hold 25,000 codes.
    if (Unicode::isValidUtf8(bytes)) return CodesFile::count(bytes);
    // The repaired copy is counted in place of the raw bytes, while the raw bytes alone are
    // written to the file.
    return CodesFile::count(Unicode::withValidUtf8(bytes));
}

} // namespace offerdownload_detail

void write(std::string_view bytes, const std::string& path, bool force, const Output& output) {
    using namespace offerdownload_detail;
    // The file is written before anything is counted or printed, so a failed write throws and
    // reports nothing.
    PrivateFile::write(bytes, path, force);
    // Narrowed to a signed 64-bit count for the JSON value and the text.
    const auto codes = static_cast<std::int64_t>(codesIn(bytes));
    const Json report = {{"codes", codes}, {"file", path}};
    const std::string done = "\u2713 Wrote " + Format::count(codes, "code", "codes") + " to " + path +
                             ", readable only by you.\n" +
                             TextStyle::current().dim("Keep it like cash, and never commit it.");
    output.emit(JsonText::compact(report), done, {});
}

void fetch(const Client& client, std::string_view batchPath, const std::string& path, bool force,
           const Output& output) {
    Exchange answer = client.send("POST", OfferPaths::download(batchPath));
    if (answer.status == 404)
        throw CLIError(CLIError::Kind::notFound,
                       "That batch isn't the offer's: morvu offer-codes list shows each offer's batches.");
    // Any status outside 200–299, including 3xx, becomes the client's error for that status and
    // body.
    if (answer.status < 200 || answer.status > 299) throw Client::error(answer.status, answer.body);
    write(answer.body, path, force, output);
}

void waiting(const Client& client, std::string_view batchPath, const std::string& path, bool force,
             std::string_view later, const Output& output) {
    using namespace offerdownload_detail;
    // The deadline is fixed once, before the first pause, so time spent in requests and retries
    // counts against the hour.
    const Clock::Moment deadline = Clock::now() + limit;
    Spinner::writing([] { Console::error("Waiting for Apple to make the codes, up to an hour\u2026"); });
    Spinner::during([&] {
        for (int gap : gaps) {
            const std::chrono::minutes pause{gap};
            // The check comes before sleeping, so the wait never ends by sleeping past the hour.
            // With these gaps, the wake-ups fall about 1, 2, 4, 7 and then every 5 minutes up to
            // 57. The next pause would reach 62 minutes, so the wait fails there.
            if (!(Clock::now() + pause < deadline)) throw stillMaking(later);
            Clock::sleep(pause);
            // The deadline passed along here also bounds the retries of a service that can't be
            // reached.
            const Exchange answer = Waiting::held(deadline, true, [&] { return client.send("GET", batchPath); });
            // Returning leaves the spinner's work, and the download then runs after it.
            if (answer.status >= 200 && answer.status <= 299) return;
            if (!notYet(answer)) throw Client::error(answer.status, answer.body);
        }
        // Reached only when every gap has been used up without a 2xx answer.
        throw stillMaking(later);
    });
    fetch(client, batchPath, path, force, output);
}

} // namespace morvu::OfferDownload
