/*
 * Checks how the lines of a list file and the names on a command line become entries, and which
 * files stand for a whole folder. ClassifyEntry decides the kind of a single line, ReadListFile
 * yields the entries of one file, and GatherEntries joins several files and the command line into
 * one list. FolderContents looks at the disk instead of at names. Failure is an empty optional,
 * which differs from an empty list.
 */
#include "tools/common/listfile.h"

#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestra {
namespace {

using test::TTempFolder;
using test::WriteFile;

struct TEntryCase {
    const char* Line;
    TListEntry Entry;
};

std::ostream& operator<<(std::ostream& out, const TEntryCase& c) {
    return out << c.Line;
}

class ClassifyEntryTest : public ::testing::TestWithParam<TEntryCase> {};

TEST_P(ClassifyEntryTest, ReadsKestrasMeaning) {
    EXPECT_EQ(ClassifyEntry(GetParam().Line), GetParam().Entry);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ClassifyEntryTest,
    ::testing::Values(TEntryCase{"*", {TEntryKind::Everything, ""}},
                      TEntryCase{"SUB/*", {TEntryKind::FolderContents, "SUB"}},
                      TEntryCase{"a b/c [1]/*", {TEntryKind::FolderContents, "a b/c [1]"}},
                      // Wild characters inside a name are characters of the name.
                      TEntryCase{"*.txt", {TEntryKind::Name, "*.txt"}},
                      TEntryCase{"a*", {TEntryKind::Name, "a*"}},
                      TEntryCase{"/*", {TEntryKind::Name, "/*"}},
                      TEntryCase{"-x", {TEntryKind::Name, "-x"}},
                      TEntryCase{" lead and trail ", {TEntryKind::Name, " lead and trail "}}));

TEST(ListFileTest, ReadsOneNamePerLine) {
    TTempFolder folder;
    // The last line has no line feed, as Kestra writes "every file".
    WriteFile(folder.File("list"), "a b.txt\n\nSUB/*\n-lead\n\xC3\xBC.txt\n*");
    const auto entries = ReadListFile(folder.File("list"));
    ASSERT_TRUE(entries);
    // Six lines give five entries, because the empty one is skipped. The last line counts although
    // no line feed ends it.
    const std::vector<TListEntry> expected{{TEntryKind::Name, "a b.txt"},
                                           {TEntryKind::FolderContents, "SUB"},
                                           {TEntryKind::Name, "-lead"},
                                           {TEntryKind::Name, "\xC3\xBC.txt"},
                                           {TEntryKind::Everything, ""}};
    EXPECT_EQ(*entries, expected);
}

TEST(ListFileTest, GathersListsThenCommandLineNames) {
    TTempFolder folder;
    WriteFile(folder.File("one"), "a\n");
    WriteFile(folder.File("two"), "b\n");
    const auto entries =
        GatherEntries(TTool("t"), {folder.File("one"), folder.File("two")}, {"c", "D/*"});
    ASSERT_TRUE(entries);
    const std::vector<TListEntry> expected{{TEntryKind::Name, "a"},
                                           {TEntryKind::Name, "b"},
                                           {TEntryKind::Name, "c"},
                                           {TEntryKind::FolderContents, "D"}};
    EXPECT_EQ(*entries, expected);
}

TEST(ListFileTest, MissingListFileIsSaid) {
    TTempFolder folder;
    ::testing::internal::CaptureStderr();
    // A list that cannot be read makes the whole call fail, with the reason on the error output.
    EXPECT_FALSE(GatherEntries(TTool("t"), {folder.File("none")}, {}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read the list file"),
              std::string::npos);
}

// "Every file" of a folder takes hidden files too, and never a FIFO, which
// would hang whoever reads it.
TEST(ListFileTest, FolderContentsTakeHiddenFilesAndLeaveOutFifos) {
    TTempFolder folder;
    WriteFile(folder.File("b"), "");
    WriteFile(folder.File(".hidden"), "");
    ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    const auto entries = FolderContents(folder.Path);
    ASSERT_TRUE(entries);
    // Four things were made and the FIFO is left out. The others come in the order of their names,
    // with their full paths, and a subfolder is reported as one entry that is not opened.
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].Path, folder.File(".hidden"));
    EXPECT_EQ((*entries)[1].Path, folder.File("b"));
    EXPECT_EQ((*entries)[2].Path, folder.File("sub"));
    EXPECT_TRUE((*entries)[2].IsDirectory);
    // A missing folder is a failure, not a folder without files.
    EXPECT_FALSE(FolderContents(folder.File("none")));
}

} // namespace
} // namespace kestra
