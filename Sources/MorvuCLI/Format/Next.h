#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvu {

struct StoreVersion;
struct StoreProduct;
struct ProductDetails;
struct StoreEvent;
struct EventDetails;
struct ManagedBuild;
struct Review;
struct TestInfo;
struct FeatureFlag;
struct DaroroAnswer;
struct DaroroAsk;

// The follow-up commands that travel with a JSON answer: an action map for the answer as a
// whole and, for a listing, one action map per listed element.
struct Next {
    using Commands = std::map<std::string, std::string>;

    struct Each {
        std::string key;               // the member of the answer that holds the listed elements
        std::vector<Commands> commands; // the i-th map belongs to the i-th element
    };

    // One thing an item still lacks: a phrase for people and the command that supplies it.
    struct Need {
        std::string key;
        std::string label;
        std::string words;
        bool operator==(const Need&) const = default;
    };

    Commands commands;
    std::optional<Each> each;

    Next() = default;
    explicit Next(Commands c) : commands(std::move(c)) {}
    Next(Commands c, std::optional<std::string> key, std::vector<Commands> perElement) : commands(std::move(c)) {
        if (key) each = Each{*key, std::move(perElement)};
    }

    // The builders below make complete command lines that paste into a shell: every value that
    // came from the service or the user is quoted by Format::shellWord.

    // "morvu " + the words, " --platform P" for a platform other than ios, then " --app ID".
    static std::string command(std::string_view words, std::int64_t app,
                               const std::optional<std::string>& platform = std::nullopt);
    // Each need's command under its key; of two needs with one key the first stays. (Named apart
    // from the member `commands`, which C++ will not let a function share.)
    static Commands commandsFor(const std::vector<Need>& needs, std::int64_t app);

    // What the item still lacks, in the order of its `missing` list; unknown entries are dropped.
    static std::vector<Need> needs(const ProductDetails& details);
    static std::vector<Need> needs(const TestInfo& info);
    static std::vector<Need> needs(const EventDetails& details);

    // The action maps of one answer model each.
    static Commands version(const StoreVersion& version, std::int64_t app);
    static Commands product(const StoreProduct& product, std::int64_t app);
    static Commands productDetails(const ProductDetails& details, std::int64_t app);
    static Commands event(const StoreEvent& event, std::int64_t app);
    static Commands eventDetails(const EventDetails& details, std::int64_t app);
    static Commands build(const ManagedBuild& build, std::int64_t app);
    static Commands review(const Review& review, std::int64_t app);
    static Commands daroro(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool written,
                           std::int64_t app);
    static Commands flag(const FeatureFlag& flag, std::int64_t app);
};

namespace Format {
// The answer pretty-printed with its follow-up commands merged in as `next` members.
std::string json(std::string_view bytes, const Next& next);
} // namespace Format

} // namespace morvu
