/*
 * Checks how the program finds its content: programContentFolders takes the pair of folders beside
 * the executable if the authored one exists there, and otherwise the build tree's pair.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ProgramContent.h"
#include "support/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Relative to the executable's own folder. The first test expects prefix/share, not
// prefix/bin/../share, and path equality compares the text, so the result must be normalised.
const ContentFolders kBesideExecutable{"../share/zpcat/content", "../share/zpcat/generated"};
const ContentFolders kBuildTree{"/src/content", "/build/content"};

TEST(ProgramContent, AnInstalledProgramUsesTheFoldersBesideIt) {
    ScratchFolder prefix;
    fs::create_directories(prefix.path() / "share/zpcat/content");
    auto folders =
        programContentFolders(prefix.path() / "bin/zpcat", kBesideExecutable, kBuildTree);
    EXPECT_EQ(folders.authored, prefix.path() / "share/zpcat/content");
    // The generated folder goes with the authored one, whether or not it is there.
    EXPECT_EQ(folders.generated, prefix.path() / "share/zpcat/generated");
}

TEST(ProgramContent, WithoutAnInstalledContentFolderTheBuildTreeIsUsed) {
    ScratchFolder prefix;
    // A generated folder alone, or a file where the authored folder would be, is no install.
    fs::create_directories(prefix.path() / "share/zpcat/generated");
    std::ofstream(prefix.path() / "share/zpcat/content") << "not a folder";
    // An empty executable path must lead to the build tree as well.
    for (const fs::path& executable : {prefix.path() / "bin/zpcat", fs::path()}) {
        auto folders = programContentFolders(executable, kBesideExecutable, kBuildTree);
        EXPECT_EQ(folders.authored, kBuildTree.authored) << executable;
        // The pair is not mixed: the generated folder made above is passed over.
        EXPECT_EQ(folders.generated, kBuildTree.generated) << executable;
    }
}

TEST(ProgramContent, TheRunningExecutableIsThisTestProgram) {
    auto executable = runningExecutable();
    EXPECT_TRUE(executable.is_absolute());
    // Tied to the name of the test binary, so renaming that target means changing this too.
    EXPECT_EQ(executable.filename(), "platform_tests");
}

}  // namespace
