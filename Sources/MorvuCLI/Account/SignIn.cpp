/*
 * Provides the parts shared by `login` and `ci token`: checking scope lists, running a whole
 * sign-in and piping a token into another program. run starts the flow, shows the user code and
 * link (with a QR code on a terminal), shows the deadline, waits for approval, and hands the
 * result to `keep`. If `keep` throws, it revokes the new token before rethrowing. handOver flushes
 * the tool's output, runs the program and turns each way it can fail into a CLIError.
 */
#include "MorvuCLI/Account/SignIn.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "MorvuCLI/Account/QRCode.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/ApprovalLine.h"
#include "MorvuCLI/Service/SignedIn.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/KoalaArt.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::SignIn {
namespace {

bool isScope(std::string_view piece) {
    for (auto key : CLI::scopes)
        if (key == piece) return true;
    return false;
}

// Lower-cases with the root locale, so no language-specific rule, such as Turkish dotted i,
// changes a scope name.
std::string lowered(std::string_view text) {
    icu::UnicodeString unicode = Icu::ustring(text);
    unicode.toLower(icu::Locale::getRoot());
    return Icu::utf8(unicode);
}

} // namespace

std::string scopeKeys() {
    std::string keys;
    for (auto key : CLI::scopes) {
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    return keys;
}

std::vector<std::string> scopes(std::string_view text) {
    // The text is lower-cased before splitting, so "Builds,APPS" is checked as "builds" and
    // "apps".
    std::vector<std::string> pieces = CLI::listed(lowered(text));
    // Checked before any piece, so an empty list names the requirement rather than an unknown
    // scope.
    if (pieces.empty()) throw CLIError(CLIError::Kind::usage, "Name at least one scope: " + scopeKeys() + ".");
    for (const auto& piece : pieces)
        if (!isScope(piece))
            throw CLIError(CLIError::Kind::usage, piece + " isn't a scope. They are: " + scopeKeys() + ".");
    return pieces;
}

DeviceFlow::Approved run(const DeviceFlow::Request& request, const Output& output, const Keep& keep) {
    // No request of a sign-in carries an older token.
    const Client client = signedOutClient();
    const DeviceStart started = DeviceFlow::start(request, client);

    const TextStyle style = TextStyle::current();
    output.say("Approve in morvu: " + style.bold(Unicode::onOneLine(started.userCode)));
    output.say(Unicode::onOneLine(started.verificationUriComplete));
    // The QR code is drawn only when JSON output isn't asked for and standard output is a
    // terminal. Text the encoder can't take simply draws no code.
    if (!output.json() && ::isatty(Console::streams().output)) {
        if (auto code = QRCode::terminal(started.verificationUriComplete, KoalaArt::supportsTruecolor())) {
            // The QR code is written through Spinner::writing and flushed right away, so it
            // appears before the waiting line.
            Spinner::writing([&] {
                printText("\n" + *code + "\n\n");
                std::fflush(stdout);
            });
        }
    }
    // One moment is used both for the deadline and as "now" in the waiting line, so the shown time
    // left matches the shown deadline.
    const Clock::Moment now = Clock::now();
    output.say(ApprovalLine::waiting({}, DeviceFlow::deadline(started, now), now, ApprovalLine::Deadline::shown));

    DeviceFlow::Approved approved = DeviceFlow::wait(started, client);
    try {
        keep(approved.signedIn);
    } catch (...) {
        // The token is revoked with a client that carries it; the rethrow keeps `keep`'s own
        // failure as the one reported.
        revoke(clientWith(approved.signedIn.token));
        throw;
    }
    return approved;
}

void handOver(const std::vector<std::string>& arguments, std::string_view input, Program::Streams streams) {
    // Checked first, since arguments.front() below needs at least one element.
    if (arguments.empty()) throw CLIError(CLIError::Kind::failed, "Couldn't run a program without a name.");
    const std::string& program = arguments.front();
    // Whatever the tool printed comes before what the program prints.
    std::fflush(stdout);
    auto finished =
        Program::run(program, std::vector<std::string>(arguments.begin() + 1, arguments.end()), input, streams);
    // A status of -1 with an errno means the program couldn't start. That is tested before the
    // exit status, so a start failure isn't reported as "failed (-1)".
    if (finished.status == -1 && finished.error != 0)
        throw CLIError(CLIError::Kind::failed, "Couldn't run " + program + ": " + std::strerror(finished.error));
    if (finished.status != 0) {
        // The first three words only: never the secret's name, the repository or the token.
        std::string named;
        // For {"gh", "secret", "set", "NAME"} the message is "gh secret set failed (1).", and the
        // fourth argument is never shown.
        for (size_t i = 0; i < arguments.size() && i < 3; ++i) named += (i > 0 ? " " : "") + arguments[i];
        throw CLIError(CLIError::Kind::failed, named + " failed (" + std::to_string(finished.status) + ").");
    }
    // Reached only with exit status 0: the program ended well but didn't take all of `input`.
    if (finished.error != 0)
        throw CLIError(CLIError::Kind::failed,
                       "Couldn't hand the token to " + program + ": " + std::strerror(finished.error) + ".");
}

} // namespace morvu::SignIn
