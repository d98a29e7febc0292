/*
 * Builds the follow-up commands for a Daroro answer. There are none without percentages. After a
 * write there is only "apply" (prices set). Otherwise there is "write" (prices parity with the
 * asked options and --write) and "apply" (prices set --parity with the same options).
 */
#include "MorvuCLI/Prices/DaroroNext.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::NextFor {

Next::Commands daroro(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool written,
                            std::int64_t app) {
    const auto percentages = answer.percentages();
    if (!percentages || percentages->empty()) return {};
    const std::string p = Format::shellWord(productId);
    if (written) return {{"apply", Next::command("prices set --product " + p, app)}};
    const std::string words = asked.words();
    const std::string s = words.empty() ? "" : " " + words;
    const std::string write = words.empty() ? "--write" : words + " --write";
    return {{"write", Next::command(Next::words("prices parity", {productId}, write), app)},
            {"apply", Next::command("prices set --product " + p + " --parity" + s, app)}};
}

} // namespace morvu::NextFor
