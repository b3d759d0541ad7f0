/*
 * Checks how the lines of a list become the files to put into an archive, and what is removed from
 * disk after a move. A fixture builds a small tree and makes it the current folder, so all names
 * in the cases are relative to it. Each case turns its lines into entries with ClassifyEntry,
 * hands them with its rules to ChooseSourceFiles, and compares paths, stored names and the number
 * of problems. The removal test uses the same tree but calls RemoveMovedFiles directly.
 */
#include "tools/common/sourcefiles.h"

#include "platform/files.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::TTempFolder;
using test::WriteFile;
using TNames = std::vector<std::string>;

// A folder with files at two depths, a name twice, a link that leads back
// up, and the archive itself.
class SourceFilesTest : public ::testing::Test {
protected:
    // "sub" is made before "sub/deep", since mkdir makes only the last folder of a path. Each file
    // holds its own name as text, so sizes differ with the names: 5 bytes for a.txt, 14 for
    // sub/deep/c.txt.
    void SetUp() override {
        for (const char* folder : {"sub", "sub/deep"}) {
            ASSERT_EQ(::mkdir(Folder.File(folder).c_str(), 0755), 0);
        }
        for (const char* file :
             {"a.txt", "-x.txt", "A.ZOO", "sub/b.txt", "sub/a.txt", "sub/deep/c.txt"}) {
            WriteFile(Folder.File(file), file);
        }
        // The target is read from the link's own folder, so sub/up leads to the top of the tree; a
        // walk that followed it would come back to sub again and again.
        ASSERT_EQ(::symlink("..", Folder.File("sub/up").c_str()), 0);
        InFolder.emplace(Folder.Path);
    }
    // Leaves the tree before Folder, which is destroyed after TearDown.
    void TearDown() override { InFolder.reset(); }

    TTempFolder Folder;
    // The front-ends work in the folder their session runs in.
    std::optional<test::TScopedCurrentDirectory> InFolder;
};

// Of the rules, the first flag goes down into folders, the second stores names with their folders,
// and the text names the archive to leave out. Paths and Stored run in parallel, one entry for
// each file chosen; Problems is only a count.
struct TChooseCase {
    const char* Title;
    TNames Lines;
    TSourceRules Rules;
    TNames Paths;
    TNames Stored;
    std::size_t Problems;
};

std::ostream& operator<<(std::ostream& out, const TChooseCase& c) {
    return out << c.Title;
}

class ChooseSourceFilesTest : public SourceFilesTest,
                              public ::testing::WithParamInterface<TChooseCase> {};

TEST_P(ChooseSourceFilesTest, TakesWhatTheListNames) {
    std::vector<TListEntry> entries;
    for (const std::string& line : GetParam().Lines) {
        entries.push_back(ClassifyEntry(line));
    }
    const TSourceChoice choice = ChooseSourceFiles(entries, GetParam().Rules);
    TNames paths;
    TNames stored;
    for (const TSourceFile& file : choice.Files) {
        paths.push_back(file.Path);
        stored.push_back(file.StoredName);
        // A file that cannot be read counts as empty here, so a chosen path that does not exist
        // shows up as a wrong size unless the size given is 0.
        EXPECT_EQ(file.Size, test::ReadFile(file.Path).value_or("").size()) << file.Path;
    }
    // Vectors are compared in order, so the order of the choice is tested too: "-x.txt" comes
    // before "a.txt", and sub/a.txt before sub/b.txt although it was made later.
    EXPECT_EQ(paths, GetParam().Paths);
    EXPECT_EQ(stored, GetParam().Stored);
    EXPECT_EQ(choice.Problems.size(), GetParam().Problems);
}

// When two files would be stored as a.txt, the first listed is kept and the other is a problem. A
// named folder without recursion and a missing file are one problem each. A leading "./" stays in
// the path that is read but is dropped from the stored name.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChooseSourceFilesTest,
    ::testing::Values(TChooseCase{"EveryFileHereButTheArchive",
                                  {"*"},
                                  {false, false, "A.ZOO"},
                                  {"-x.txt", "a.txt"},
                                  {"-x.txt", "a.txt"},
                                  0},
                      TChooseCase{"EveryFileBelowWithFoldersLinksNotFollowed",
                                  {"*"},
                                  {true, true, "A.ZOO"},
                                  {"-x.txt", "a.txt", "sub/a.txt", "sub/b.txt", "sub/deep/c.txt"},
                                  {"-x.txt", "a.txt", "sub/a.txt", "sub/b.txt", "sub/deep/c.txt"},
                                  0},
                      TChooseCase{"FolderContentsStoredByName",
                                  {"sub/*"},
                                  {false, false, ""},
                                  {"sub/a.txt", "sub/b.txt"},
                                  {"a.txt", "b.txt"},
                                  0},
                      TChooseCase{"SecondFileOfAStoredNameIsLeftOut",
                                  {"a.txt", "sub/a.txt"},
                                  {false, false, ""},
                                  {"a.txt"},
                                  {"a.txt"},
                                  1},
                      TChooseCase{"FolderNamedIsTakenOnlyWithRecursion",
                                  {"sub/deep", "missing.txt"},
                                  {false, true, ""},
                                  {},
                                  {},
                                  2},
                      TChooseCase{"FolderNamedWithRecursion",
                                  {"./sub/deep"},
                                  {true, true, ""},
                                  {"./sub/deep/c.txt"},
                                  {"sub/deep/c.txt"},
                                  0}),
    [](const auto& info) { return std::string(info.param.Title); });

// A move removes the files it was given and the listed folders it leaves
// empty; a folder that keeps a file stays.
TEST_F(SourceFilesTest, MovedFilesAndEmptiedFoldersGo) {
    std::vector<std::string> problems;
    // sub/deep held only c.txt and goes with it, while sub still holds a.txt and the link up. The
    // file gone.txt was never there, which does not keep the others from being removed.
    RemoveMovedFiles({"sub/deep/c.txt", "sub/b.txt", "gone.txt"}, {"sub/deep", "sub"}, problems);
    EXPECT_FALSE(FileExists("sub/deep"));
    EXPECT_TRUE(FileExists("sub/a.txt"));
    EXPECT_TRUE(FileExists("a.txt"));
    EXPECT_EQ(problems.size(), 1u);
}

} // namespace
} // namespace kestra
