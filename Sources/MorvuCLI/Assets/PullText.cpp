/*
 * Builds the lines of the pull report: a head counting the displays written and the unchanged
 * ones, the rows indented below it, and a dimmed line naming the pulled.json files to commit.
 */
#include "MorvuCLI/Assets/PullText.h"

#include <utility>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::PullText {

std::vector<std::string> lines(const std::vector<Columns::Row>& rows, std::string_view of, std::int64_t unchanged,
                               const std::set<AssetKind>& kinds, TextStyle style) {
    const auto n = static_cast<std::int64_t>(rows.size());
    std::string head = style.line("\u2713 Wrote " + Format::number(n) + (n == 1 ? " display" : " displays") + " of " +
                                  std::string(of));
    // The unchanged count appears only when above zero, dimmed, and comes before the colon that
    // ends the head.
    if (unchanged > 0) head += " " + style.dim("(" + std::to_string(unchanged) + " unchanged)");
    head += ":";

    std::vector<std::string> out{head};
    for (auto& line : Columns::indented(rows)) out.push_back(std::move(line));

    // Kinds are taken in AssetKinds::all's order, not the set's, which fixes the order in which
    // the folders are named.
    std::vector<AssetKind> present;
    for (AssetKind kind : AssetKinds::all)
        if (kinds.contains(kind)) present.push_back(kind);
    std::string commit;
    if (present.size() == 1) {
        commit = "Commit metadata/" + std::string(AssetKinds::command(present.front())) + "/pulled.json with them.";
    } else {
        std::vector<std::string> folders;
        for (AssetKind kind : present)
            folders.push_back((folders.empty() ? "metadata/" : "") + std::string(AssetKinds::command(kind)) + "/");
        commit = "Commit the pulled.json in " + Format::list(folders, false) + ".";
    }
    out.push_back(style.dim(commit));
    return out;
}

} // namespace morvu::PullText
