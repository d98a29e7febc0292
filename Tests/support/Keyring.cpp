#include "support/Keyring.h"

#include <signal.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <stdexcept>

#include "support/Fixtures.h"
#include "support/Run.h"

namespace morvu::test {

namespace {

// Whether a process (not necessarily our child) has ended: gone, or a zombie nobody reaped yet.
bool ended(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 500 && !ended(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::runtime_error failure(const std::string& what, const RunResult& result) {
    return std::runtime_error("the test keyring could not start: " + what + " (exit " + std::to_string(result.exit) +
                              "): " + result.err);
}

} // namespace

Keyring::Keyring() : home_(std::make_unique<TempDir>()) {
    auto runtime = home_->path() / "run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    auto inHome = [&](Run& run) -> Run& { return run.home(home_->path()).env("XDG_RUNTIME_DIR", runtime.string()); };

    // The bus forks into the background and prints its address and process id.
    Run busRun{"--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1"};
    auto bus = inHome(busRun.program("dbus-daemon")).go();
    std::istringstream lines(bus.out);
    std::string pid;
    if (bus.exit != 0 || !std::getline(lines, address_) || !std::getline(lines, pid) || address_.empty())
        throw failure("dbus-daemon", bus);
    bus_ = static_cast<pid_t>(std::stol(pid));

    // The empty password unlocks (and first creates) the login keyring; the command returns once
    // the daemon has taken its names on the bus.
    Run keyringRun{"--daemonize", "--unlock", "--components=secrets"};
    auto keyring = inHome(keyringRun.program("gnome-keyring-daemon").keyring(*this)).input("\n").go();
    if (keyring.exit != 0) {
        stop(bus_);
        throw failure("gnome-keyring-daemon", keyring);
    }

    // The daemon left our process tree, so ask the bus who it is, to stop it at the end.
    Run ownerRun{"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.freedesktop.secrets"};
    auto owner = inHome(ownerRun.program("dbus-send").keyring(*this)).go();
    auto at = owner.out.find("uint32 ");
    if (owner.exit == 0 && at != std::string::npos) keyring_ = static_cast<pid_t>(std::stol(owner.out.substr(at + 7)));
}

Keyring::~Keyring() {
    // Waits for both to end, so nothing can reach the keyring once the value is gone.
    stop(keyring_);
    stop(bus_);
}

const std::filesystem::path& Keyring::home() const { return home_->path(); }

} // namespace morvu::test
