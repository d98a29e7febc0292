#pragma once
// An event's card or details page, from the file a user names to the asset on the event. First
// the file is examined (its kind, its measurements, which of Apple's event displays take it),
// before anything is changed; then it is hashed and planned with the service, its bytes go
// straight to Apple in parts, and the service is told the upload is done. Placing the asset on
// the event is a change the command makes with the body `show` builds, through its own change
// flow, and says with the texts below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu {

struct EventMediaUpload {
    enum class Kind { card, details };

    Kind kind = Kind::card;
    AssetFile file;                  // measured; its frame is the poster frame given, if any
    std::vector<std::string> groups; // the catalog displays of the kind that take the file, in catalog order

    // The catalog's kind and the service's word: "eventcard", "eventdetails".
    static std::string_view wire(Kind kind);
    // The word people read: "card", "details page".
    static std::string_view word(Kind kind);

    // Examines the file at `typed` (a leading "~" is the home folder) for the kind: its extension
    // first, before the file is opened (CLIError usage); then its measurements (AssetFile::read's
    // errors); then Apple's display catalog of the app (the client's errors), which must list
    // displays of the kind (CLIError failed), one of which must take the file: else CLIError
    // usage naming the file's problems, or its size and the kind's sizes. Sends only the catalog
    // request and changes nothing.
    static EventMediaUpload examine(const Client& client, std::int64_t appId, std::string_view typed, Kind kind,
                                    const std::optional<std::string>& frame,
                                    const VideoProbe::Probe& probe = VideoProbe::system);

    // Digests the file (its MD5, read 4 MiB at a time); the plan needs it. A read failure throws.
    void hash();

    // The plan's body: {"kind", "groups", "file", "locales" only when given}.
    Body plan(const std::optional<std::vector<std::string>>& locales) const;
    // The placement's body: {"kind", "groups", "assetId", "frame" when given, "locales" sorted}.
    Body show(const EventMediaPlan& plan) const;

    // Sends the plan's parts to Apple (at most four at once) and tells the service the asset's
    // upload is done. Nothing when the plan has no upload: Apple has the asset already.
    void upload(const Client& client, std::int64_t appId, const EventMediaPlan& plan) const;

    // "Dry run: card.png would be Launch's card. Nothing sent."
    std::string dryRunLine(std::string_view event) const;
    // "✓ Launch's card is card.png already."
    std::string alreadyLine(std::string_view event) const;
    // "✓ Launch's card is card.png, in en-US and sv." and the dimmed line of where it is checked,
    // then `next` as it is.
    std::string doneText(std::string_view event, const EventMediaPlan& plan, std::string_view next) const;
};

} // namespace morvu
