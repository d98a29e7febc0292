/*
 * Uploads one What's New page in a single POST to the app's upload path for a platform and
 * version. A folder is zipped and sent as application/zip; any other path is read whole and sent
 * as text/html. The page's name in the query is the last component of the typed path. --draft and
 * dry run add entries to the query.
 */
#include "morvu/Commands/Kit/WhatsNewUpload.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/WhatsNewArchive.h"
#include "MorvuCLI/Kit/WhatsNewText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::whatsNew::upload {
namespace fs = std::filesystem;

struct Upload : Command {
    std::string path;
    std::string version;
    std::optional<Platform> platform;
    bool draft = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        Completion::files(cli.add_option("path", path, "The folder or the HTML file.")->required());
        cli.add_option("--version", version, "The version it's about, as 2.5.")->required()->option_text("<version>");
        addPlatform(cli, platform, "ios or macos.");
        cli.add_flag("--draft", draft, "Keep it a draft, even once its version is out.");
        target.add(cli);
        options.add(cli);
        // The version is checked while parsing, so a refused version stops the command before it
        // signs in or touches any files.
        addValidation(cli, [this] {
            if (auto refused = KitPagesPaths::refusal(version, "a page's version")) throw CLI::ValidationError(*refused);
        });
    }

    // The page's name in the query: the folder's or the file's own, extension included.
    std::string name() const {
        fs::path typed(path);
        while (typed.has_relative_path() && !typed.has_filename()) typed = typed.parent_path();
        return typed.filename().string();
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Errors from status are kept in `error` and show up as a status that doesn't exist, so an
        // unreadable or missing path both end in the usage error.
        const fs::path location = fs::absolute(fs::path(path)).lexically_normal();
        std::error_code error;
        const fs::file_status status = fs::status(location, error);
        if (!fs::exists(status)) throw CLIError(CLIError::Kind::usage, "There's nothing at " + path + ".");

        std::string bytes;
        std::string contentType;
        if (fs::is_directory(status)) {
            fs::path folder = location;
            // Normalising can leave a trailing separator, as in /a/b/; parent_path turns that into
            // /a/b, so the folder passed on has a filename.
            if (!folder.has_filename()) folder = folder.parent_path();
            bytes = WhatsNewArchive::zipped(folder);
            contentType = "application/zip";
        } else {
            // The size is judged before the file is read, so an oversized page costs no memory.
            if (fs::is_regular_file(status)) {
                const auto size = fs::file_size(location);
                if (size > WhatsNewArchive::limit) throw WhatsNewArchive::tooLarge(size, false);
            }
            // One byte past the limit is allowed in the read, so the check after it can catch a
            // file that isn't regular (its size was not checked above) or one that grew since it
            // was measured.
            bytes = Files::readUserFile(location, path, static_cast<std::size_t>(WhatsNewArchive::limit) + 1);
            if (bytes.size() > WhatsNewArchive::limit) throw WhatsNewArchive::tooLarge(bytes.size(), false);
            contentType = "text/html";
        }

        const std::string word = wireWord(platform.value_or(Platform::ios));
        Query query{{"name", name()}};
        // --draft sends publishOnRelease=false; without it, the key is left out.
        if (draft) query.push_back({"publishOnRelease", "false"});
        if (options.dryRun) query.push_back(Client::dryRun);
        const std::string answer =
            Client::checked(client.send("POST", KitPagesPaths::whatsNewUpload(appId, word, version), query, bytes, contentType));
        options.emit(answer,
                     options.dryRun ? "Dry run: morvu would take this page. Nothing was uploaded."
                                    : MorvuKitText::pageUploaded(word, version, draft, TextStyle::current()),
                     {});
    }
};

Subcommand add(CLI::App& whatsNew) {
    auto upload = std::make_shared<Upload>();
    CLI::App* node = addCommand(whatsNew, "upload",
                                "Upload a What's New page from a folder with index.html, or from one HTML file: a "
                                "draft, published once its version is out.",
                                upload);
    upload->add(*node);
    node->footer("Never in place of a live page: publishing one waits for your approval.");
    return {node, upload};
}

} // namespace morvu::commands::kit::whatsNew::upload
