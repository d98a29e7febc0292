/*
 * Runs each path builder over every value and over the refused values, tagging each failure with
 * the fixed text and the value so the failing case is easy to find.
 */
#include "support/PathSegments.h"

#include <gtest/gtest.h>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu::test {

void expectOneSegmentEach(const std::vector<Inserting>& paths, const Segments& values) {
    for (const auto& p : paths) {
        for (const auto& [value, segment] : values)
            EXPECT_EQ(p.path(value), p.before + segment + p.after) << p.before << "…" << p.after << ": " << value;
        // Checked for every path, since each builder must refuse these on its own.
        for (std::string refused : {"", ".", ".."})
            EXPECT_THROW(p.path(refused), CLIError) << p.before << "…" << p.after << ": " << refused;
    }
}

} // namespace morvu::test
