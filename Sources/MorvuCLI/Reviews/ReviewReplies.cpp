/*
 * Reads a replies file for the reviews commands and words the lines that report marks and replies.
 * fromFile turns any failure other than a CLIError into one refusal that names the file as typed.
 * So the caller sends nothing unless the whole file reads and decodes.
 */
#include "MorvuCLI/Reviews/ReviewReplies.h"

#include <exception>
#include <filesystem>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::ReviewReplies {

std::vector<ReplyItem> fromFile(std::string_view typed) {
    try {
        const std::filesystem::path file{std::string(typed)};
        const Json content = JsonText::parse(Files::readUserFile(file, typed));
        // JSON that isn't an array falls past this return to the refusal below. A decoding error
        // in any element lands in the std::exception handler, so it gets the same refusal.
        if (content.is_array()) return decodeValue<std::vector<ReplyItem>>(content);
    } catch (const CLIError&) {
        throw; // not a regular file: refused as every file of the user's is
    } catch (const std::exception&) {
        // Unreadable and unreadable-as-replies are one refusal: nothing is sent either way.
    }
    throw CLIError(CLIError::Kind::failed,
                   std::string(typed) + " isn't a JSON list of replies, each a reviewId and a body.");
}

// No count means no IDs were named; a count of 3 gives "Marked 3 reviews read.".
std::string markedRead(std::optional<std::size_t> named) {
    if (!named) return "\u2713 Marked every review read.";
    return "\u2713 Marked " + Format::count(static_cast<std::int64_t>(*named), "review", "reviews") + " read.";
}

std::string replied(std::size_t n) {
    // The singular wording is used only for exactly one reply; zero gets "Replied to 0 reviews.".
    if (n == 1) return "\u2713 Replied. It appears on the App Store once Apple publishes it.";
    return "\u2713 Replied to " + std::to_string(n) + " reviews. They appear on the App Store once Apple publishes them.";
}

std::string waiting(std::size_t n, TextStyle style) {
    // Two lines, the second dimmed by the given style; the singular wording is used only for
    // exactly one reply.
    if (n == 1)
        return "\u25CF Your reply is waiting for your approval in the morvu app.\n" +
               style.dim("  Once you approve it, it appears on the App Store when Apple publishes it.");
    return "\u25CF Your " + std::to_string(n) + " replies are waiting for your approval in the morvu app.\n" +
           style.dim("  Once you approve them, they appear on the App Store when Apple publishes them.");
}

} // namespace morvu::ReviewReplies
