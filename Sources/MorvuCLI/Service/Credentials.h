#pragma once
// Which sign-in token the tool sends, and where it came from. MORVU_TOKEN wins when it is set (a CI
// job or an agent sets it); otherwise the token is the one item `login` keeps in the user's keyring
// (the Secret Service, through libsecret). Nothing is cached: every call reads the environment or
// the keyring afresh. A token is never kept in a plain file.
#include <optional>
#include <string>
#include <string_view>

namespace morvu::Credentials {

enum class Source { environment, stored };

struct Current {
    std::string token;
    Source source;
    bool operator==(const Current&) const = default;
};

// The keyring item's lookup attributes (in a schema named "morvu") and its label.
inline constexpr std::string_view schemaName = "morvu";
inline constexpr std::string_view service = "com.morvu.cli";
inline constexpr std::string_view account = "token";
inline constexpr std::string_view label = "morvu CLI";

// The longest a keyring call may take before it counts as failed, so a machine whose keyring
// never answers (no one to unlock it, a stuck daemon) doesn't hang the tool. Measured on the
// tool's clock (Core/Clock), like every other deadline.
inline constexpr int keyringSeconds = 5;

// MORVU_TOKEN's value trimmed of white space and line ends; nothing when unset or blank.
std::optional<std::string> environmentToken();

// The token from MORVU_TOKEN, else the stored one, with where it came from; else nothing.
std::optional<Current> current();

// Whether MORVU_TOKEN gives a token (a value of blanks only counts as unset).
bool isFromEnvironment();

// The token kept in the keyring, exactly as kept (not trimmed). Nothing when there is none, when
// no session bus is set (DBUS_SESSION_BUS_ADDRESS), when the keyring refuses or doesn't answer in
// time, or when the value isn't UTF-8 text. libsecret is loaded by the first keyring call made
// with a bus set; when it can't be, that call throws CLIError (failed) saying what to install.
std::optional<std::string> stored();

// Replaces the kept token: the old item goes first, then the new one is added, so a failed save
// leaves no token kept. Throws CLIError (failed) "Couldn't keep the token in the Keychain (<code>). …"
// with libsecret's error code; without a session bus it fails at once, without starting one. A
// missing libsecret is refused as `stored` refuses it.
void save(const std::string& token);

// Forgets the kept token; every failure is passed over.
void remove();

// Whether a token may travel in a request header: no line break or other control character
// (C0, DEL or C1) anywhere in it.
bool sendable(std::string_view token);

// MORVU_TOKEN's rule: white space and line ends (Unicode's White_Space) trimmed from both ends.
std::string trimmed(std::string_view text);

} // namespace morvu::Credentials
