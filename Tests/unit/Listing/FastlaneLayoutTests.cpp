/*
 * Tests reading a repository's fastlane metadata folder into a RepoListing through Metadata::read
 * with the fastlane layout. It covers which folders count as locales and how each .txt file maps
 * to a field. It also covers the default and review_information folders, trimming of text, and
 * refusal of files that can't be read as UTF-8. writeProject builds one realistic tree, while the
 * table-driven tests build a small tree in a fresh TempDir per row. refusal turns a thrown
 * CLIError into its description, so tests compare messages directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/FastlaneLayout.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "support/Fixtures.h"

namespace morvu::FastlaneLayoutTests {

namespace fs = std::filesystem;
using test::TempDir;
using F = ListingField;

namespace {

RepoListing readFastlane(const TempDir& repo) {
    // The version and the platform play no part in this layout.
    return Metadata::read(MetadataLayout::fastlane, repo.path(), "9.9", "macos");
}

std::string refusal(const TempDir& repo) {
    try {
        readFastlane(repo);
    } catch (const CLIError& e) {
        // A wrong kind comes back as text rather than a separate failure, so the message
        // comparison shows it.
        if (e.kind() != CLIError::Kind::failed) return "wrong kind: " + e.description();
        return e.description();
    }
    return "(read without refusal)";
}

// A fastlane metadata folder as `fastlane deliver init` and years of hand edits leave it.
void writeProject(const TempDir& repo) {
    const std::string m = "fastlane/metadata/";
    // The length argument keeps the embedded NUL bytes, which a plain literal would cut short at
    // the first one.
    repo.write(m + ".DS_Store", std::string("\0\0\0\1Bud1", 8));
    repo.write(m + "copyright.txt", "2026 Koala Ltd\n");
    repo.write(m + "primary_category.txt", "PRODUCTIVITY\n");
    // Surrounding spaces and CRLF or LF endings are trimmed, while the empty keywords file still
    // counts as a value.
    repo.write(m + "en-US/name.txt", "  Koala Notes\n");
    repo.write(m + "en-US/subtitle.txt", "Notes that stick\r\n");
    repo.write(m + "en-US/description.txt", "Line one\n\nLine two\n");
    repo.write(m + "en-US/keywords.txt", "");
    repo.write(m + "en-US/release_notes.txt", "Faster sync.\n");
    repo.write(m + "en-US/privacy_url.txt", "https://example.com/privacy\n");
    // An unknown .txt name, and hidden files, are not field files and are passed over.
    repo.write(m + "en-US/apple_tv_privacy_policy.txt", "not a field file\n");
    repo.write(m + "en-US/.DS_Store", "x");
    repo.write(m + "de-DE/name.txt", "Koala Notizen");
    // A leading no-break space and a trailing line separator are trimmed along with ordinary
    // whitespace.
    repo.write(m + "de-DE/description.txt", "\u00a0Schöne Notizen\u2028");
    repo.write(m + "ar-SA/name.txt", "ملاحظات الكوالا\n");
    repo.write(m + "zh-Hans/name.txt", "考拉笔记\n");
    repo.write(m + "zh-Hans/marketing_url.txt", "https://example.com/zh\n");
    repo.write(m + "fr-FR/.gitkeep", "");
    repo.write(m + "default/keywords.txt", "notes,koala\n");
    repo.write(m + "default/support_url.txt", "https://example.com/support\n");
    repo.write(m + "review_information/first_name.txt", "Ada\n");
    repo.write(m + "review_information/last_name.txt", "Lovelace\n");
    repo.write(m + "review_information/phone_number.txt", "+1 555 0100\n");
    repo.write(m + "review_information/email_address.txt", "ada@example.com\n");
    repo.write(m + "review_information/demo_user.txt", "reviewer@example.com\n");
    repo.write(m + "review_information/notes.txt", "Sign in with the demo account.\n");
    // The demo password keeps its own trimming test, with spaces on both sides.
    repo.write(m + "review_information/demo_password.txt", "  s3cret  \n");
    repo.write(m + "review_information/.DS_Store", "x");
    // None of these is a locale folder: underscores, whole words, a capitalised "Default", and a
    // plain file named like a locale.
    repo.write(m + "en_US/name.txt", "underscore: not a locale");
    repo.write(m + "english/name.txt", "not a locale");
    repo.write(m + "Default/name.txt", "only the exact default");
    repo.write(m + "it", "a file with a locale's name");
    repo.write("fastlane/screenshots/en-US/1.png", "png");
}

} // namespace

TEST(FastlaneLayoutRead, ReadsAProjectsFolders) {
    TempDir repo;
    writeProject(repo);
    const RepoListing listing = readFastlane(repo);

    EXPECT_EQ(listing.layout, MetadataLayout::fastlane);
    std::vector<std::string> locales;
    for (const auto& [locale, text] : listing.texts) locales.push_back(locale);
    // Locales come back sorted. fr-FR, which holds only .gitkeep, is left out, and default is kept
    // apart from texts.
    EXPECT_EQ(locales, (std::vector<std::string>{"ar-SA", "de-DE", "en-US", "zh-Hans"}));

    const LocaleText& en = listing.texts.at("en-US");
    EXPECT_EQ(en.locale, "en-US");
    EXPECT_EQ(en.name, "Koala Notes");
    EXPECT_EQ(en.subtitle, "Notes that stick");
    EXPECT_EQ(en.description, "Line one\n\nLine two");
    EXPECT_EQ(en.keywords, ""); // an empty file is a value
    EXPECT_EQ(en.whatsNew, "Faster sync.");
    EXPECT_EQ(en.privacyPolicyUrl, "https://example.com/privacy");
    // A field with no file stays unset. It doesn't become an empty string.
    EXPECT_FALSE(en.supportUrl);
    EXPECT_EQ(listing.texts.at("de-DE").description, "Schöne Notizen");
    EXPECT_EQ(listing.texts.at("ar-SA").name, "ملاحظات الكوالا");
    EXPECT_EQ(listing.texts.at("zh-Hans").marketingUrl, "https://example.com/zh");

    ASSERT_TRUE(listing.defaults);
    EXPECT_EQ(listing.defaults->locale, "default");
    EXPECT_EQ(listing.defaults->keywords, "notes,koala");
    // The language's own empty keywords win over the default folder's.
    auto resolved = listing.resolved({"fr-FR"});
    EXPECT_EQ(resolved.at("en-US").keywords, "");
    EXPECT_EQ(resolved.at("de-DE").keywords, "notes,koala");
    EXPECT_EQ(resolved.at("fr-FR").supportUrl, "https://example.com/support");

    // files records each field's path relative to the repository. release_notes.txt feeds
    // whatsNew.
    EXPECT_EQ(listing.files.at("en-US").at(F::name), "fastlane/metadata/en-US/name.txt");
    EXPECT_EQ(listing.files.at("en-US").at(F::whatsNew), "fastlane/metadata/en-US/release_notes.txt");
    EXPECT_EQ(listing.files.at("default").at(F::keywords), "fastlane/metadata/default/keywords.txt");
    // Locales without field files, and rejected folder names, get no files entry.
    EXPECT_EQ(listing.files.count("fr-FR"), 0u);
    EXPECT_EQ(listing.files.count("en_US"), 0u);

    EXPECT_EQ(listing.copyright, "2026 Koala Ltd");
    ASSERT_TRUE(listing.review);
    EXPECT_EQ(listing.review->contactFirstName, "Ada");
    EXPECT_EQ(listing.review->contactLastName, "Lovelace");
    EXPECT_EQ(listing.review->contactPhone, "+1 555 0100");
    EXPECT_EQ(listing.review->contactEmail, "ada@example.com");
    EXPECT_EQ(listing.review->demoAccountName, "reviewer@example.com");
    // demoAccountRequired is derived as true from the non-empty demo_user.txt.
    EXPECT_EQ(listing.review->demoAccountRequired, true);
    EXPECT_EQ(listing.review->notes, "Sign in with the demo account.");
    // The password is kept apart from the review detail, together with the file it came from.
    EXPECT_EQ(listing.demoPassword, "s3cret");
    EXPECT_EQ(listing.demoPasswordFile, "fastlane/metadata/review_information/demo_password.txt");

    // Parts the fastlane layout doesn't carry stay unset or empty.
    EXPECT_FALSE(listing.contentRights);
    EXPECT_FALSE(listing.release);
    EXPECT_FALSE(listing.whatsNewPage);
    EXPECT_TRUE(listing.testNotes.empty());
}

TEST(FastlaneLayoutRead, SmallFoldersAndTheirMeaning) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::function<void(const RepoListing&)> check;
    };
    const std::string m = "fastlane/metadata/";
    const std::vector<Row> rows = {
        {"nothing at all", {}, [](const RepoListing& l) { EXPECT_TRUE(l.isEmpty()); }},
        {"lower-case and short locales",
         {{m + "fr/name.txt", "F"}, {m + "en-us/name.txt", "E"}},
         [](const RepoListing& l) {
             EXPECT_EQ(l.texts.at("fr").name, "F");
             EXPECT_EQ(l.texts.at("en-us").name, "E");
         }},
        {"default with release notes only",
         {{m + "default/release_notes.txt", "Fixes\n"}},
         [](const RepoListing& l) {
             ASSERT_TRUE(l.defaults);
             // given lists only the fields the default folder sets, here just whatsNew from
             // release_notes.txt.
             EXPECT_EQ(l.defaults->given(), (std::vector<ListingField>{F::whatsNew}));
         }},
        {"default without field files", {{m + "default/notes.md", "x"}},
         [](const RepoListing& l) { EXPECT_FALSE(l.defaults); }},
        {"empty demo user",
         {{m + "review_information/demo_user.txt", "\n"}},
         [](const RepoListing& l) {
             ASSERT_TRUE(l.review);
             // An empty demo user is kept as "" and leaves the demo account not required.
             EXPECT_EQ(l.review->demoAccountName, "");
             EXPECT_EQ(l.review->demoAccountRequired, false);
         }},
        {"password alone",
         {{m + "review_information/demo_password.txt", "pw"}},
         [](const RepoListing& l) {
             // A password alone makes no review detail, and the listing still counts as empty.
             EXPECT_FALSE(l.review);
             EXPECT_EQ(l.demoPassword, "pw");
             EXPECT_TRUE(l.isEmpty());
         }},
        {"empty password",
         {{m + "review_information/demo_password.txt", " \n"}, {m + "review_information/notes.txt", ""}},
         [](const RepoListing& l) {
             // A password of blanks counts as no password, so no file is recorded for it either.
             // An empty notes file still creates the review, with notes set to "".
             EXPECT_FALSE(l.demoPassword);
             EXPECT_FALSE(l.demoPasswordFile);
             EXPECT_EQ(l.review->notes, "");
             EXPECT_FALSE(l.review->demoAccountRequired);
         }},
        {"unrelated review files", {{m + "review_information/README", "x"}},
         [](const RepoListing& l) { EXPECT_FALSE(l.review); }},
        {"review path is a file", {{m + "review_information", "x"}},
         [](const RepoListing& l) { EXPECT_FALSE(l.review); }},
        {"copyright with only blanks", {{m + "copyright.txt", " \t\n"}},
         [](const RepoListing& l) { EXPECT_EQ(l.copyright, ""); }},
        {"a leading byte-order mark is no text", {{m + "en/name.txt", "\xEF\xBB\xBFName"}},
         [](const RepoListing& l) { EXPECT_EQ(l.texts.at("en").name, "Name"); }},
        {"a byte-order mark within the text is kept", {{m + "en/name.txt", "Na\xEF\xBB\xBFme"}},
         [](const RepoListing& l) { EXPECT_EQ(l.texts.at("en").name, "Na\xEF\xBB\xBFme"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir repo;
        // Every row gets a fresh repository in which the metadata folder exists, so "nothing at
        // all" reads an empty folder rather than a missing one.
        fs::create_directories(repo.path() / "fastlane/metadata");
        for (const auto& [path, content] : row.files) repo.write(path, content);
        row.check(readFastlane(repo));
    }
}

TEST(FastlaneLayoutRefusals, TextThatIsNotUTF8) {
    struct Row {
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> folders;
        std::string message;
    };
    const std::string m = "fastlane/metadata/";
    const std::vector<Row> rows = {
        // "Café au lait" saved in Latin-1.
        {{{m + "de-DE/description.txt", "Caf\xE9 au lait\n"}}, {}, m + "de-DE/description.txt isn't UTF-8 text."},
        {{{m + "en-US/keywords.txt", "\xC0\xAF"}}, {}, m + "en-US/keywords.txt isn't UTF-8 text."},
        {{{m + "en-US/name.txt", "\xED\xA0\x80"}}, {}, m + "en-US/name.txt isn't UTF-8 text."},
        // A folder where a text file goes can't be read as text either.
        {{}, {m + "copyright.txt"}, m + "copyright.txt isn't UTF-8 text."},
        {{}, {m + "de-DE/description.txt"}, m + "de-DE/description.txt isn't UTF-8 text."},
        {{}, {m + "review_information/notes.txt"}, m + "review_information/notes.txt isn't UTF-8 text."},
        {{{m + "review_information/demo_password.txt", "\xFF"}}, {},
         m + "review_information/demo_password.txt isn't UTF-8 text."},
        {{{m + "review_information/demo_user.txt", "r\xE9viewer"}}, {},
         m + "review_information/demo_user.txt isn't UTF-8 text."},
    };
    for (const auto& row : rows) {
        TempDir repo;
        for (const auto& [path, content] : row.files) repo.write(path, content);
        // A folder placed where a text file is expected gets the same UTF-8 message as bad bytes.
        for (const auto& folder : row.folders) fs::create_directories(repo.path() / folder);
        EXPECT_EQ(refusal(repo), row.message);
    }
}

TEST(FastlaneLayoutRefusals, TheFirstFileInReadingOrderIsNamed) {
    const std::string m = "fastlane/metadata/";
    const std::vector<std::string> broken = {
        m + "review_information/demo_password.txt", m + "review_information/notes.txt",
        m + "review_information/first_name.txt",    m + "copyright.txt",
        m + "en-US/privacy_choices_url.txt",        m + "en-US/name.txt",
        m + "default/subtitle.txt",                 m + "de-DE/release_notes.txt",
    };
    TempDir repo;
    // Each file gets the same invalid byte, so whichever is read first is the one the refusal
    // names.
    for (const auto& path : broken) repo.write(path, "\xFF");
    std::vector<std::string> named;
    for (std::size_t i = 0; i < broken.size(); ++i) {
        std::string message = refusal(repo);
        named.push_back(message.substr(0, message.find(' ')));
        fs::remove(repo.path() / named.back());
    }
    EXPECT_EQ(named, (std::vector<std::string>(broken.rbegin(), broken.rend())));
    // Once every broken file is gone, the read succeeds, which shows that no other file stopped
    // it.
    EXPECT_NO_THROW(readFastlane(repo));
}

TEST(FastlaneLayoutRefusals, AFileThatCannotBeOpened) {
    // root can read a file whatever its permissions, so the refusal couldn't happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempDir repo;
    auto file = repo.write("fastlane/metadata/en-US/name.txt", "Koala");
    ::chmod(file.c_str(), 0);
    EXPECT_EQ(refusal(repo), "fastlane/metadata/en-US/name.txt isn't UTF-8 text.");
}

TEST(FastlaneLocaleFolders, OnlyFoldersWithALocaleNameSorted) {
    TempDir repo;
    for (const char* folder : {"zh-Hans", "de-DE", "default", "ar-SA", "Default", "review_information", "en_US",
                               ".hidden", "screenshots", "EN-us"})
        fs::create_directories(repo.path() / "fastlane/metadata" / folder);
    repo.write("fastlane/metadata/fr", "a file");
    // Only directories with locale-shaped names, plus the exact "default", are kept. They sort by
    // byte order, so upper-case "EN-us" comes first. The file "fr" is excluded, as are
    // underscores, hidden folders, screenshots, review_information and "Default".
    EXPECT_EQ(Metadata::localeFolders(repo.path(), "fastlane/metadata"),
              (std::vector<std::string>{"EN-us", "ar-SA", "de-DE", "default", "zh-Hans"}));
    // A missing folder gives an empty list rather than an error, and so does "../fastlane".
    EXPECT_TRUE(Metadata::localeFolders(repo.path(), "fastlane/missing").empty());
    EXPECT_TRUE(Metadata::localeFolders(repo.path(), "../fastlane").empty());
}

} // namespace morvu::FastlaneLayoutTests
