#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "MorvuCLI/Apps/BundleDiscovery.h"
#include "support/Fixtures.h"

namespace BundleDiscoveryTests {

namespace fs = std::filesystem;
using namespace morvu;
using IDs = std::set<std::string>;

namespace {

// A project.pbxproj as Xcode writes it: one XCBuildConfiguration per entry of `settings`
// (the text of one PRODUCT_BUNDLE_IDENTIFIER line, or any other build-setting line).
std::string pbxproj(const std::vector<std::string>& settings) {
    std::string out = "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n\tobjectVersion = 56;\n"
                      "\tobjects = {\n\n/* Begin XCBuildConfiguration section */\n";
    int n = 0;
    for (const auto& line : settings) {
        const char* name = n % 2 == 0 ? "Debug" : "Release";
        out += "\t\t1A2B3C4D5E6F70819" + std::to_string(100 + n) + "CC /* " + name +
               " */ = {\n\t\t\tisa = XCBuildConfiguration;\n\t\t\tbuildSettings = {\n"
               "\t\t\t\tASSETCATALOG_COMPILER_APPICON_NAME = AppIcon;\n"
               "\t\t\t\tCODE_SIGN_STYLE = Automatic;\n"
               "\t\t\t\tINFOPLIST_FILE = App/Info.plist;\n"
               "\t\t\t\t" + line + "\n"
               "\t\t\t\tPRODUCT_NAME = \"$(TARGET_NAME)\";\n"
               "\t\t\t\tSWIFT_VERSION = 5.0;\n"
               "\t\t\t};\n\t\t\tname = " + name + ";\n\t\t};\n";
        ++n;
    }
    out += "/* End XCBuildConfiguration section */\n\t};\n\trootObject = 8D1107260486CEB800E47090 /* Project object */;\n}\n";
    return out;
}

std::string setting(const std::string& value) { return "PRODUCT_BUNDLE_IDENTIFIER = " + value + ";"; }

} // namespace

TEST(BundleDiscovery, ReadsQuotedAndBareValuesAndDropsSettingReferences) {
    auto text = pbxproj({
        setting("com.example.harbor"),                        // Debug
        setting("com.example.harbor"),                        // Release: same ID, one member
        setting("\"com.example.harbor.widget\""),
        setting("\"com.example.my app\""),                    // quoted values may hold blanks
        setting("\"$(PRODUCT_BUNDLE_IDENTIFIER_BASE).tests\""),
        setting("com.example.${PRODUCT_NAME:rfc1034identifier}"),
        setting("\"com.example.$(CONFIGURATION)\""),
        "PRODUCT_BUNDLE_IDENTIFIER=com.example.tight;",       // no blanks around "=": not seen
        "PRODUCT_BUNDLE_IDENTIFIER  =  com.example.wide;",    // two blanks: not seen
        "PRODUCT_BUNDLE_IDENTIFIER = \"\";",                   // an empty value is no ID
        "PRODUCT_BUNDLE_IDENTIFIER = com.example.unended\n",   // no semicolon on its line
        setting("\"com.example.zürich\""),
    });
    EXPECT_EQ(Project::bundleIDsInProject(text),
              (IDs{"com.example.harbor", "com.example.harbor.widget", "com.example.my app", "com.example.zürich"}));
    EXPECT_EQ(Project::bundleIDsInProject(""), IDs{});
    EXPECT_EQ(Project::bundleIDsInProject(pbxproj({"PRODUCT_NAME = App;"})), IDs{});
}

TEST(BundleDiscovery, FindsProjectsToThreeLevelsBelowTheRoot) {
    test::TempDir dir;
    dir.write("App.xcodeproj/project.pbxproj", pbxproj({setting("com.example.root")}));
    dir.write("ios/Harbor.xcodeproj/project.pbxproj", pbxproj({setting("\"com.example.one\"")}));
    dir.write("a/b/c/Deep.xcodeproj/project.pbxproj", pbxproj({setting("com.example.three")}));
    dir.write("a/b/c/d/Deeper.xcodeproj/project.pbxproj", pbxproj({setting("com.example.four")}));
    // Nothing inside an Xcode project folder is searched further.
    dir.write("App.xcodeproj/Nested.xcodeproj/project.pbxproj", pbxproj({setting("com.example.nested")}));
    // Only Xcode project folders count: neither a workspace's files nor a file named like one.
    dir.write("App.xcworkspace/project.pbxproj", pbxproj({setting("com.example.workspace")}));
    dir.write("Loose.xcodeproj", pbxproj({setting("com.example.loose")}));
    dir.write("notes/project.pbxproj", pbxproj({setting("com.example.loosefile")}));
    EXPECT_EQ(Project::bundleIDs(dir.path()),
              (IDs{"com.example.root", "com.example.one", "com.example.three"}));
}

TEST(BundleDiscovery, SkipsDependencyAndBuildFoldersButNotOtherHiddenOnes) {
    test::TempDir dir;
    for (const char* skipped : {"Pods", "Carthage", "build", "DerivedData", "node_modules", ".build", ".git",
                                "fastlane", "metadata"})
        dir.write(std::string(skipped) + "/Dep.xcodeproj/project.pbxproj",
                  pbxproj({setting(std::string("com.example.") + skipped)}));
    dir.write("sub/Pods/Dep.xcodeproj/project.pbxproj", pbxproj({setting("com.example.subpods")}));
    dir.write(".config/Tool.xcodeproj/project.pbxproj", pbxproj({setting("com.example.hidden")}));
    dir.write("pods/Lower.xcodeproj/project.pbxproj", pbxproj({setting("com.example.lowercase")}));
    EXPECT_EQ(Project::bundleIDs(dir.path()), (IDs{"com.example.hidden", "com.example.lowercase"}));
}

TEST(BundleDiscovery, DoesNotFollowLinkedFolders) {
    test::TempDir dir;
    auto outside = dir.path() / "outside";
    dir.write("outside/Other.xcodeproj/project.pbxproj", pbxproj({setting("com.example.outside")}));
    dir.write("repo/App.xcodeproj/project.pbxproj", pbxproj({setting("com.example.app")}));
    fs::create_directory_symlink(outside, dir.path() / "repo" / "linked");
    fs::create_directory_symlink(outside / "Other.xcodeproj", dir.path() / "repo" / "Linked.xcodeproj");
    // A link back to the repository would loop forever if followed.
    fs::create_directory_symlink(dir.path() / "repo", dir.path() / "repo" / "loop");
    EXPECT_EQ(Project::bundleIDs(dir.path() / "repo"), IDs{"com.example.app"});
}

TEST(BundleDiscovery, PassesOverWhatCannotBeRead) {
    test::TempDir dir;
    EXPECT_EQ(Project::bundleIDs(dir.path()), IDs{});
    EXPECT_EQ(Project::bundleIDs(dir.path() / "missing"), IDs{});
    fs::create_directory(dir.path() / "Empty.xcodeproj"); // no project.pbxproj inside
    // Not UTF-8 after a valid setting: the whole file is passed over.
    dir.write("Latin1.xcodeproj/project.pbxproj", pbxproj({setting("com.example.valid"), setting("com.caf\xe9")}));
    dir.write("Good.xcodeproj/project.pbxproj", pbxproj({setting("com.example.good")}));
    EXPECT_EQ(Project::bundleIDs(dir.path()), IDs{"com.example.good"});
}

TEST(BundleDiscovery, OnlyRegularProjectFilesOfSensibleSizeAreRead) {
    test::TempDir dir;
    dir.write("Good.xcodeproj/project.pbxproj", pbxproj({setting("com.example.good")}));
    // A project file far larger than any Xcode writes is passed over unread, whatever it holds.
    auto huge = dir.write("Huge.xcodeproj/project.pbxproj", pbxproj({setting("com.example.huge")}));
    fs::resize_file(huge, (32u << 20) + 1);
    // A FIFO would wait for a writer for ever; a link to a device would never end.
    fs::create_directory(dir.path() / "Fifo.xcodeproj");
    ASSERT_EQ(::mkfifo((dir.path() / "Fifo.xcodeproj" / "project.pbxproj").c_str(), 0644), 0);
    fs::create_directory(dir.path() / "Zero.xcodeproj");
    fs::create_symlink("/dev/zero", dir.path() / "Zero.xcodeproj" / "project.pbxproj");
    // A link to a regular project file is read as that file.
    dir.write("shared/project.pbxproj", pbxproj({setting("com.example.shared")}));
    fs::create_directory(dir.path() / "Linked.xcodeproj");
    fs::create_symlink(dir.path() / "shared" / "project.pbxproj", dir.path() / "Linked.xcodeproj" / "project.pbxproj");
    EXPECT_EQ(Project::bundleIDs(dir.path()), (IDs{"com.example.good", "com.example.shared"}));
}

TEST(BundleDiscovery, ALargeProjectIsScannedWhole) {
    std::vector<std::string> settings(5000, "OTHER_LDFLAGS = \"-ObjC\";");
    settings.push_back(setting("com.example.last"));
    EXPECT_EQ(Project::bundleIDsInProject(pbxproj(settings)), IDs{"com.example.last"});
}

} // namespace BundleDiscoveryTests
