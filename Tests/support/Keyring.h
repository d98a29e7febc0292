#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace morvu::test {

class TempDir;

// A private Secret Service for one test: its own session bus and an unlocked gnome-keyring
// (empty password) under a temporary HOME, both stopped when the value goes away. Give the
// address to runs with `Run::keyring`. Throws std::runtime_error when either cannot start.
class Keyring {
public:
    Keyring();
    ~Keyring();
    Keyring(const Keyring&) = delete;
    Keyring& operator=(const Keyring&) = delete;

    // The DBUS_SESSION_BUS_ADDRESS of the private bus.
    const std::string& address() const { return address_; }
    // The HOME the keyring keeps its files in.
    const std::filesystem::path& home() const;

private:
    std::unique_ptr<TempDir> home_;
    std::string address_;
    pid_t bus_ = -1;
    pid_t keyring_ = -1;
};

} // namespace morvu::test
