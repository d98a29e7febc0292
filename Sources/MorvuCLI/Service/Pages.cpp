/*
 * Walks a paged listing by passing each page's named cursor to the next read, until a page names
 * none.
 */
#include "MorvuCLI/Service/Pages.h"

#include <unordered_set>
#include <utility>

#include "MorvuCLI/Service/Client.h"

namespace morvu::Pages {

void each(const Reader& read) {
    std::unordered_set<std::string> met;
    std::optional<std::string> cursor;
    while (auto next = read(cursor)) {
        // The set's insert reports false for a cursor already met, so the repeat throws before
        // read sees it.
        if (!met.insert(*next).second) throw Client::unexpected();
        cursor = std::move(next);
    }
}

} // namespace morvu::Pages
