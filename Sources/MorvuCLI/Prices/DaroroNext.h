#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroAsk.h"

namespace morvu::NextFor {

Next::Commands daroro(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool written,
                      std::int64_t app);

} // namespace morvu::NextFor
