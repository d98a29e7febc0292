#include "MorvuCLI/Service/Waiting.h"

#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu::Waiting {

namespace detail {
void pause() {
    Spinner::during([] { Clock::sleep(retryPause); });
}
} // namespace detail

CLIError ranOut() {
    return CLIError(CLIError::Kind::pending, "The time ran out with it still on its way. Run it again to keep waiting.");
}

} // namespace morvu::Waiting
