// morvu config: the repo's settings in its morvu.json. Works offline, without a sign-in.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/AppsText.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/Output.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace {

namespace fs = std::filesystem;

// The link file found from the working folder upwards, wherever it lies.
Project::FoundLink linked() {
    // Searches from the working folder upwards, so a command run in a subfolder still finds the
    // repo's file. With none, the refusal is a notFound CLIError that names Project::fileName.
    auto found = Project::link(fs::current_path());
    if (!found)
        throw CLIError(CLIError::Kind::notFound,
                       "This repo has no " + std::string(Project::fileName) + ": morvu link writes it.");
    // Moves the found link and its path out of the optional instead of copying them.
    return std::move(*found);
}

// true gives "ids" and false gives "names". The same word is both printed and written into the
// file.
std::string folderWord(bool ids) { return ids ? "ids" : "names"; }

// In JSON mode this prints a one-key object such as {"screenshotFolders":"ids"}; otherwise it
// prints the bare word alone.
void printNaming(const Output& output, const std::string& word) {
    if (output.json())
        printLine(Format::json(JsonText::compact(Json{{"screenshotFolders", word}})));
    else
        printLine(word);
}

struct Show : Command {
    GlobalOptions options;

    void run() override {
        // `file` is wherever the link was found, which may be in a parent of the working folder.
        auto [link, file] = linked();
        std::string folders = folderWord(link.assetFolderIDs());
        if (options.json()) {
            // The JSON form holds just these three settings. The text form also gets the file's
            // path, through AppsText.
            Json settings{{"appId", link.appId}, {"bundleId", link.bundleId}, {"screenshotFolders", folders}};
            printLine(Format::json(JsonText::compact(settings)));
            return;
        }
        for (const auto& line : AppsText::config(link, file, folders, TextStyle::current())) printLine(line);
    }
};

enum class Naming { names, ids };

// With no argument it reports the current naming. With one, it rewrites the link file with the new
// word.
struct ScreenshotFolders : Command {
    std::optional<Naming> naming;
    GlobalOptions options;

    void run() override {
        auto [link, file] = linked();
        if (!naming) {
            printNaming(options, folderWord(link.assetFolderIDs()));
            return;
        }
        // Whatever the old word was, even one no command could read, it is replaced.
        bool ids = *naming == Naming::ids;
        std::string word = folderWord(ids);
        // Writes into the folder the link was found in. appId and bundleId stay as read above;
        // only the folder word changes.
        Project::write(ProjectLink{link.appId, link.bundleId, word}, file.parent_path());
        // In JSON mode the answer is the same one-key object the read form prints, now holding the
        // new word.
        if (options.json()) {
            printNaming(options, word);
            return;
        }
        TextStyle style = TextStyle::current();
        // The example is one display's folder name under the chosen naming, matching the node's
        // help text.
        std::string example = ids ? "IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE" : "iPhone 6.9";
        printLine(style.line("✓ Set screenshot-folders to " + word + " in " + file.string() + "\n" +
                             style.dim("  assets pull names a display's folder " + example + " now,") + "\n" +
                             style.dim("  and renames the repo's other display folders to match.")));
    }
};

// `morvu config` alone runs `config show`, with the group's own output options; named with a
// subcommand, runs that one. The group's node is parsed after its subcommand's, so it decides.

void addConfig(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    // Two Show objects, one for `config` alone and one for `config show`, so each node's output
    // options are bound to their own object.
    auto byDefault = std::make_shared<Show>();
    auto show = std::make_shared<Show>();
    auto folders = std::make_shared<ScreenshotFolders>();

    auto* config = addCommand(root, "config", "The repo's settings in its morvu.json: show them, or set one.", group);
    // Allows zero or one subcommand. Zero lets the fallback run, and the parser refuses a second
    // one.
    config->require_subcommand(0, 1);
    byDefault->options.add(*config);

    auto* showNode = addCommand(*config, "show", "The app this repo is linked to, and its settings.", show);
    show->options.add(*showNode);

    auto* foldersNode = addCommand(*config, "screenshot-folders",
                                   "How assets pull names a display's folder: names (iPhone 6.9) or ids "
                                   "(IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE).",
                                   folders);
    foldersNode->footer("Every kind's display folders alike: screenshots', app previews', the header's and search "
                        "results'. Either is read whatever this says; assets pull renames the repo's display folders "
                        "to match. Left out, it says which.");
    // The transform maps exactly the words names and ids to Naming and refuses any other word.
    // Left out, the positional leaves naming empty.
    foldersNode->add_option("naming", folders->naming, "names or ids.")
        ->transform(CLI::CheckedTransformer(std::map<std::string, Naming>{{"names", Naming::names}, {"ids", Naming::ids}}))
        ->option_text("names|ids");
    folders->options.add(*foldersNode);

    // Pairs each node with its command so the one named runs. With none named, the fallback runs
    // with the options byDefault took from the config node.
    group->subcommands = {{showNode, show}, {foldersNode, folders}};
    group->fallback = byDefault;
}

const FamilyRegistration configRegistration{6, addConfig};

} // namespace
} // namespace morvu
