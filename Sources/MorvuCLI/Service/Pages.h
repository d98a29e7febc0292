#pragma once
// Listings the service gives page by page: each page names the cursor of the next one, and the
// last page names none. Every such listing is read through here, so one rule holds for all.
#include <functional>
#include <optional>
#include <string>

namespace morvu::Pages {

// Reads one page: no cursor for the first, else the cursor the page before named. Gives the
// cursor its page names, or nothing after the last page (or to read no further).
using Reader = std::function<std::optional<std::string>(const std::optional<std::string>& cursor)>;

// Reads pages in order until one names no next cursor. A cursor met before (a, a or a, b, a)
// would have the listing read without end, so it ends the listing with Client::unexpected()
// before that page is asked for again.
void each(const Reader& read);

} // namespace morvu::Pages
