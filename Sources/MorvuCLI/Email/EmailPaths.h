#pragma once
// The service paths of an app's support email. Only numbers are inserted: the app's ID and a
// thread's.
#include <cstdint>
#include <string>

namespace morvu::EmailPaths {

// "/v1/apps/<appId>/email/threads": one page of threads.
std::string threads(std::int64_t appId);
// "/v1/apps/<appId>/email/threads/<threadId>": one thread with its messages.
std::string thread(std::int64_t appId, std::int64_t threadId);

} // namespace morvu::EmailPaths
