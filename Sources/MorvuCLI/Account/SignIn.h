#pragma once
// What `login` and `ci token` share: checking a scope list, the whole device-flow sign-in from the
// start request to keeping the new token, and handing a token to another program.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Account/DeviceFlow.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu::SignIn {

// Every scope key in the morvu app's order, joined by ", ".
std::string scopeKeys();

// The scope keys of a comma-separated list, lower-cased, in the user's order (duplicates kept).
// Throws CLIError (usage) "Name at least one scope: …." for a list without any, or
// "<piece> isn't a scope. They are: …." for the first piece that is no scope key.
std::vector<std::string> scopes(std::string_view text);

// Puts a newly approved token in its place; throws when it can't.
using Keep = std::function<void(const SignedIn&)>;

// One sign-in: starts the flow on a client without a token, says the user code and the approval
// link (and, when standard output is a terminal and no JSON is asked for, draws the link as a QR
// code), says until when it waits, waits for the approval and hands the new sign-in to `keep`.
// When `keep` fails, the new token is revoked before the failure goes on, so a token that couldn't
// be put in place never stays alive. Gives the sign-in with the raw answer that carried it.
DeviceFlow::Approved run(const DeviceFlow::Request& request, const Output& output, const Keep& keep);

// Runs the program the arguments name (found on PATH) with `input` on its standard input and waits
// for it. Throws CLIError (failed): "Couldn't run <program>: <reason>" when it can't start,
// "<first three arguments> failed (<status>)." when it ends with another status than 0, and
// "Couldn't hand the token to <program>: <reason>." when it stopped reading before the end.
// `streams` says where the program's own output goes (Program::Streams).
void handOver(const std::vector<std::string>& arguments, std::string_view input,
              Program::Streams streams = Program::Streams::shared);

} // namespace morvu::SignIn
