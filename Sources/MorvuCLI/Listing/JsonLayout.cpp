/*
 * Reads the JSON layout into a RepoListing. localeFiles finds a folder's locale-named .json files,
 * jsonObject parses each one, and readJSONFolder merges the wanted fields, looking in an optional
 * platform member before the top level. readJSON calls readJSONFolder twice on the same listing:
 * first for the four app-information fields, then for a version's six, so each language's
 * LocaleText gathers both sets. Files are read in sorted order, and the first file that can't be
 * used throws.
 */
#include "MorvuCLI/Listing/JsonLayout.h"

#include <algorithm>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/LocaleName.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Listing/OwnLayout.h"

namespace morvu::Metadata {

namespace fs = std::filesystem;

std::vector<LocaleFile> localeFiles(const fs::path& root, std::string_view folder, std::string_view extension,
                                    bool defaultCounts) {
    std::vector<LocaleFile> out;
    for (const auto& name : entryNames(root, folder)) {
        auto dot = name.rfind('.');
        // Names without a dot are skipped, and so are names like ".json" that have nothing before
        // the extension.
        if (dot == std::string::npos || dot == 0) continue;
        // The extension is compared without letter case, so "fr.JSON" counts like "fr.json".
        if (!Unicode::equalsCaseless(std::string_view(name).substr(dot + 1), extension)) continue;
        std::string locale = name.substr(0, dot);
        // "default.json" counts only when defaultCounts is set; other names must have the locale
        // shape.
        if (!(isLocaleName(locale) || (defaultCounts && locale == "default"))) continue;
        out.push_back({std::move(locale), std::string(folder) + "/" + name});
    }
    // Two files of one locale (fr.json and fr.JSON) come in the order of their names, so every
    // run reads them alike.
    std::sort(out.begin(), out.end(), [](const LocaleFile& a, const LocaleFile& b) {
        // Ties on locale are broken by path, so the order is total.
        return a.locale != b.locale ? a.locale < b.locale : a.path < b.path;
    });
    return out;
}

Json jsonObject(const fs::path& root, std::string_view path) {
    auto refuse = [&]() { return CLIError(CLIError::Kind::failed, std::string(path) + " isn't a JSON object."); };
    auto where = located(root, path);
    // When located gives no place for the path, the same refusal is thrown as for a file that
    // isn't a JSON object.
    if (!where) throw refuse();
    std::optional<Json> parsed;
    try {
        // tryParse gives nothing for text that isn't JSON. A read failure that surfaces as
        // filesystem_error is reported with the same refusal.
        parsed = JsonText::tryParse(Files::readUserFile(*where, path));
    } catch (const fs::filesystem_error&) {
        throw refuse();
    }
    // Valid JSON whose top level is an array, a string or a number is also refused.
    if (!parsed || !parsed->is_object()) throw refuse();
    return std::move(*parsed);
}

void readJSONFolder(const fs::path& root, std::string_view folder, const std::vector<ListingField>& fields,
                    const std::optional<std::string>& platform, RepoListing& listing) {
    for (const auto& file : localeFiles(root, folder, "json", true)) {
        const Json object = jsonObject(root, file.path);
        // With no platform, only the top level is consulted.
        const Json* own = platform ? platformObject(object, *platform, file.path) : nullptr;

        const bool isDefault = file.locale == "default";
        LocaleText text(file.locale);
        // The text starts from what the listing already holds for this language. That way the
        // version pass keeps the app-information fields the first pass set, and later files of the
        // same locale add to earlier ones.
        if (isDefault && listing.defaults) {
            text = *listing.defaults;
        } else if (!isDefault) {
            if (auto known = listing.texts.find(file.locale); known != listing.texts.end()) text = known->second;
        }

        bool setAny = false;
        for (auto field : fields) {
            const std::string key(field.rawValue());
            const Json* value = nullptr;
            if (own) {
                if (auto it = own->find(key); it != own->end()) value = &*it;
            }
            // A key in the platform's member wins; the top level is only a fallback for keys the
            // member lacks.
            if (!value) {
                if (auto it = object.find(key); it != object.end()) value = &*it;
            }
            if (!value) continue;
            // fieldText turns the JSON value into the field's text and is given the key and the
            // file for its messages.
            text[field] = fieldText(value, key, file.path);
            listing.files[file.locale][field] = file.path;
            setAny = true;
        }

        // The default text is kept when any field is given, including fields it held before. A
        // locale is stored only when this file set at least one field, so a file with none of the
        // fields leaves texts untouched.
        if (isDefault) {
            if (!text.given().empty()) listing.defaults = std::move(text);
        } else if (setAny) {
            listing.texts.insert_or_assign(file.locale, std::move(text));
        }
    }
}

RepoListing readJSON(const fs::path& root, const std::optional<std::string>& version) {
    RepoListing listing(MetadataLayout::json);
    // The app-information pass takes no platform.
    readJSONFolder(root, "metadata/app-info",
                   {ListingField::name, ListingField::subtitle, ListingField::privacyPolicyUrl,
                    ListingField::privacyChoicesUrl},
                   std::nullopt, listing);
    // Without a version, only the app information is read.
    if (!version) return listing;

    std::string folder = versionFolder("metadata/versions", *version);
    // Falls back to metadata/version when metadata/versions/<version> isn't a folder. When neither
    // folder exists, localeFiles finds nothing and the version pass adds nothing.
    if (!isFolderAt(root, folder)) folder = versionFolder("metadata/version", *version);
    readJSONFolder(root, folder,
                   {ListingField::description, ListingField::keywords, ListingField::whatsNew,
                    ListingField::promotionalText, ListingField::marketingUrl, ListingField::supportUrl},
                   std::nullopt, listing);
    return listing;
}

} // namespace morvu::Metadata
