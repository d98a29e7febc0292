#pragma once
// The one rule for where the tool may send a request. Whatever goes out may carry a token or
// come back as a script that runs, so it travels over https, or in the clear only to this
// machine (the tests' fake service).
#include <string_view>

namespace morvu::Address {

// Whether the host names this machine: "localhost" (any letter case), a dotted quad in
// 127.0.0.0/8, or "[::1]". Nothing that merely starts like one ("127.0.0.1.example.org").
bool isLoopback(std::string_view host);

// Whether a request may go to the address: an https address with a host (a name, a dotted quad
// or a bracketed IPv6 literal) and an optional port up to 65535, or such an http address whose
// host is this machine. No user information ("http://127.0.0.1@elsewhere" is not this machine),
// no blank, backslash or control character anywhere. The path and query are not looked at
// further.
bool isReachable(std::string_view url);

// Whether the address may stand as a base address that paths are appended to (the service's, the
// download host's): reachable, and made only of letters, digits and "-._~/:%[]", so it holds no
// query, fragment or user information, and nothing a shell would read as more than a word.
bool isBase(std::string_view url);

} // namespace morvu::Address
