#pragma once
// One product picture sent and committed, shared by `products create`, `review-screenshot` and
// `promo-image`: a dry run sends only the reservation; otherwise the parts go to Apple and the
// commit goes as a change, which may wait for approval in the morvu app.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Products/ProductUpload.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products {

// `last`: the commit's answer is the command's answer (emitted; with JSON output the one
// document); otherwise its done line is only said. `then` goes under the done line.
void sendPicture(const Client& client, std::int64_t appId, const std::string& productId, const AssetFile& image,
                 ProductUpload::Kind kind, const ChangeOptions& options, bool last,
                 const std::optional<std::string>& then);

} // namespace morvu::commands::products
