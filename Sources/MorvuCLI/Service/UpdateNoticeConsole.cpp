// The update notice after the command: the newer version the service named, a few lines of its
// release notes and the command that updates, on standard error, at most once a local day.
// It never fails the command and never changes its exit code.
#include "MorvuCLI/Service/UpdateNoticeConsole.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#include "MorvuCLI/Service/UpdateNotice.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::UpdateNotice {
namespace {

// The mascot's 24 columns and the three spaces before the text.
constexpr std::size_t mascotColumns = 27;

std::size_t errorWidth() {
    winsize size{};
    if (::ioctl(Console::streams().error, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void notice() {
    // Cheapest checks first: the network is asked only when the notice will be shown.
    auto version = UpdateNotice::newer();
    if (!version) return;
    if (UpdateNotice::isOff()) return;
    std::string today = UpdateNotice::today();
    auto file = UpdateNotice::seenFile();
    auto due = UpdateNotice::due(*version, today, file);
    if (!due) return;
    auto notes = UpdateNotice::notes(*version);

    bool styled = ::isatty(Console::streams().error) && !std::getenv("NO_COLOR");
    auto display = UpdateNotice::lines(*version, notes, styled);
    auto plain = UpdateNotice::lines(*version, notes, false);
    std::size_t widest = 0;
    for (std::size_t i = 1; i < plain.size(); ++i) widest = std::max(widest, TextStyle::width(plain[i]));

    const char* term = std::getenv("TERM");
    bool dumb = term && std::string_view(term) == "dumb";
    if (styled && *due && !dumb) {
        bool fits = errorWidth() >= widest + mascotColumns;
        UpdateNotice::shown(*version, fits, today, file);
        if (fits) {
            Console::peek(display);
            return;
        }
    } else {
        UpdateNotice::shown(*version, false, today, file);
    }
    for (const auto& line : display) Console::error(line);
}

} // namespace

void show() {
    try {
        notice();
    } catch (...) {
        // Whatever went wrong, the command's own result stands.
    }
}

} // namespace morvu::UpdateNotice
