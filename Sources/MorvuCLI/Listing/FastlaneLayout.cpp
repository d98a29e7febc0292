#include "MorvuCLI/Listing/FastlaneLayout.h"

#include <algorithm>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/LocaleName.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Metadata {

namespace fs = std::filesystem;

namespace fastlane_detail {

constexpr std::string_view folder = "fastlane/metadata";
constexpr std::string_view reviewFolder = "fastlane/metadata/review_information";

} // namespace fastlane_detail

std::vector<std::string> localeFolders(const fs::path& root, std::string_view folder) {
    std::vector<std::string> out;
    for (auto& name : entryNames(root, folder)) {
        // "default" isn't a locale name, but it holds the fallback texts, so it is let through
        // along with the locale-shaped names; any other entry is skipped.
        if (name != "default" && !isLocaleName(name)) continue;
        // A file whose name looks like a locale is skipped; only folders hold field files.
        if (!isFolderAt(root, std::string(folder) + "/" + name)) continue;
        out.push_back(std::move(name));
    }
    // Sorting fixes the reading order, so the same bad file throws first on every run.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> text(const fs::path& root, std::string_view path) {
    auto refuse = [&]() { return CLIError(CLIError::Kind::failed, std::string(path) + " isn't UTF-8 text."); };
    // When located gives no place for the path, the same refusal is thrown as for a file that
    // isn't text.
    auto where = located(root, path);
    if (!where) throw refuse();
    std::error_code ignored;
    // A missing file means the field isn't given, not an error. With the error_code overload, a
    // path whose status can't be read also counts as missing instead of throwing.
    if (!fs::exists(*where, ignored)) return std::nullopt;
    // A folder where the text goes is a file that can't be read as text, in the same words as
    // one in another encoding. Whatever else isn't a regular file (a FIFO, a device) keeps the
    // one refusal of such files, and neither is ever opened.
    if (fs::is_directory(*where, ignored)) throw refuse();
    std::string bytes;
    try {
        // A read failure that surfaces as filesystem_error is reported in the same words as bad
        // encoding.
        bytes = Files::readUserText(*where, path);
    } catch (const fs::filesystem_error&) {
        throw refuse();
    }
    if (!Unicode::isValidUtf8(bytes)) throw refuse();
    // A file holding only blanks and line breaks gives the empty string, which counts as given and
    // empty, not as absent.
    return std::string(Unicode::trimmed(bytes, Unicode::isWhiteSpace));
}

void readTextFolders(const fs::path& root, std::string_view folder, const std::vector<ListingField>& fields,
                     RepoListing& listing) {
    for (const auto& name : localeFolders(root, folder)) {
        LocaleText localeText(name);
        for (auto field : fields) {
            // For example, folder "fastlane/metadata", name "en-US" and whatsNew give
            // "fastlane/metadata/en-US/release_notes.txt".
            const std::string path = std::string(folder) + "/" + name + "/" + std::string(field.fastlaneFile());
            auto value = text(root, path);
            if (!value) continue;
            localeText[field] = std::move(*value);
            // Records which file supplied each field, keyed by folder name and then by field.
            listing.files[name][field] = path;
        }
        // A folder with none of the field files adds nothing. A folder holding only empty files
        // still counts, because empty texts are given.
        if (localeText.given().empty()) continue;
        // "default" fills defaults rather than texts. insert_or_assign replaces an entry of the
        // same name that the listing already held.
        if (name == "default")
            listing.defaults = std::move(localeText);
        else
            listing.texts.insert_or_assign(name, std::move(localeText));
    }
}

RepoListing readFastlane(const fs::path& root) {
    using namespace fastlane_detail;
    RepoListing listing(MetadataLayout::fastlane);
    // All ten fields are read in the fastlane layout.
    readTextFolders(root, folder, {ListingField::allCases().begin(), ListingField::allCases().end()}, listing);
    listing.copyright = text(root, std::string(folder) + "/copyright.txt");

    // Without review_information, the review and the demo password stay unset.
    if (!isFolderAt(root, reviewFolder)) return listing;

    auto item = [&](std::string_view file) { return text(root, std::string(reviewFolder) + "/" + std::string(file)); };
    ReviewInfo review;
    review.contactFirstName = item("first_name.txt");
    review.contactLastName = item("last_name.txt");
    review.contactPhone = item("phone_number.txt");
    review.contactEmail = item("email_address.txt");
    review.demoAccountName = item("demo_user.txt");
    // demo_user.txt sets demoAccountRequired: an empty file gives false, a name gives true, and a
    // missing file leaves the flag untouched.
    if (review.demoAccountName) review.demoAccountRequired = !review.demoAccountName->empty();
    review.notes = item("notes.txt");
    // The review is attached only when at least one item was read, found by comparing it with a
    // default ReviewInfo.
    if (!(review == ReviewInfo{})) listing.review = std::move(review);

    const std::string passwordFile = std::string(reviewFolder) + "/demo_password.txt";
    // An empty password file counts as no file. The password is kept apart from the review,
    // together with the path it came from.
    if (auto password = text(root, passwordFile); password && !password->empty()) {
        listing.demoPassword = std::move(*password);
        listing.demoPasswordFile = passwordFile;
    }
    return listing;
}

} // namespace morvu::Metadata
