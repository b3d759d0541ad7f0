// A real folder listed in a pane, and the order of the lines.

#include "browser/filelistbox.h"
#include "panetest.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestra {
namespace {

using namespace test;

TEST(ListOrder, BackslashFirstThenPunctuationDigitsAndLettersWithoutCase) {
    // Each text comes before the next one.
    const char* ordered[] = {
        "\\..            <DIR>",
        "\\abc          <DIR>",
        "\\B            <DIR>",
        " blank",
        "-dash",
        "1.txt",
        "A.TXT",
        "a.txt",
        "ab",
        "B.txt",
        "\xc3\xa9t\xc3\xa9",
    };
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        SCOPED_TRACE(testing::Message() << ordered[i] << " | " << ordered[i + 1]);
        EXPECT_TRUE(ListsBefore(ordered[i], ordered[i + 1]));
        EXPECT_FALSE(ListsBefore(ordered[i + 1], ordered[i]));
    }
    EXPECT_FALSE(ListsBefore("same", "same"));
}

using Listing = TWindowTest;

void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void MakeSparseFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Directories first with <DIR>, files with their sizes, every date with a
// two-digit year; no dot files, no FIFOs or sockets; names with blanks,
// long names, sizes past 32 bits and hostile names each keep their line.
TEST_F(Listing, ARealFolderInTheClassicColumns) {
    // The settings file lives in Folder: the parent of the listed folder
    // must be another, so that its date stays as set.
    const std::string parent = MakeFolder("top");
    const std::string folder = MakeFolder("top/list");
    const auto at = [&](const char* name) { return folder + "/" + name; };
    for (const char* dir : {"docs", "my dir", "Zeta", ".hiddendir"}) {
        ASSERT_EQ(::mkdir(at(dir).c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod(at("Zeta").c_str(), 0500), 0); // still a directory
    MakeFile(at("b.txt"), "12345");
    MakeFile(at("A.TXT"), "");
    MakeFile(at("my file.txt"), "hello world");
    MakeFile(at("a-very-long-file-name.txt"), "abc");
    MakeFile(at("bad\x1bname"), "x");
    MakeFile(at(".hidden"), "secret");
    MakeSparseFile(at("huge.bin"), 5368709120);
    ASSERT_EQ(::symlink("b.txt", at("link.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
    MakeSocket(at("sock"));
    for (const char* name : {"my dir", "Zeta", "b.txt", "A.TXT", "my file.txt",
                             "a-very-long-file-name.txt", "bad\x1bname", "huge.bin"}) {
        SetDate(at(name), 2000, 1, 2);
    }
    SetDate(at("docs"), 1999, 12, 31);
    SetDate(parent, 2001, 2, 3);

    TMainWindow& window = OpenWindow(folder, Folder.Path);
    const TBrowserPane& pane = *window.LeftPane();
    EXPECT_EQ(LineTexts(pane), (QStringList{
                                   "\\..            <DIR> 02/03/01",
                                   "\\docs          <DIR> 12/31/99",
                                   "\\my dir        <DIR> 01/02/00",
                                   "\\Zeta          <DIR> 01/02/00",
                                   "a-very-long-file-name.txt       3 01/02/00",
                                   "A.TXT              0 01/02/00",
                                   "b.txt              5 01/02/00",
                                   "bad?name           1 01/02/00",
                                   "huge.bin     5368709120 01/02/00",
                                   "link.txt           5 01/02/00",
                                   "my file.txt       11 01/02/00",
                               }));

    // Every line carries its exact name, size and kind beside the text.
    const TFileListBox& list = *pane.FileList();
    const TListLine& blank = list.Line(RowOf(pane, "my file.txt"));
    EXPECT_EQ(blank.Size, 11u);
    EXPECT_FALSE(blank.IsDirectory);
    EXPECT_EQ(list.Line(RowOf(pane, "huge.bin")).Size, 5368709120u);
    EXPECT_GE(RowOf(pane, "bad\x1bname"), 0);
    EXPECT_TRUE(list.Line(RowOf(pane, "Zeta")).IsDirectory);
    EXPECT_TRUE(list.Line(RowOf(pane, "..")).IsDirectory);
    EXPECT_EQ(pane.Location().Path, folder);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(folder));
}

TEST_F(Listing, TheRootHasNoParentLine) {
    TMainWindow& window = OpenWindow("/", Folder.Path);
    EXPECT_EQ(RowOf(*window.LeftPane(), ".."), -1);
    EXPECT_GE(RowOf(*window.LeftPane(), "tmp"), 0);
}

// A folder removed while it is shown gives way to the nearest one above it.
TEST_F(Listing, AVanishedFolderListsTheNearestFolderAbove) {
    const std::string kept = MakeFolder("kept");
    MakeFile(kept + "/here.txt", "x");
    const std::string gone = MakeFolder("kept/gone");
    TMainWindow& window = OpenWindow(gone, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    pane.Refresh();
    EXPECT_EQ(pane.Location().Path, kept);
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(kept));
    EXPECT_GE(RowOf(pane, "here.txt"), 0);
}

// A pane reads a folder or an archive on a thread of its own: the window
// answers meanwhile, but takes no key and no close until the lines are
// shown. The Delete key would have deleted the selected file; the close is
// carried out once the reading has ended.
TEST_F(Listing, TheWindowAnswersWhileAPaneReadsButTakesNoInput) {
    const std::string home = MakeFolder("home");
    MakeFolder("home/many");
    for (int i = 0; i < 2000; ++i) {
        MakeFile(home + "/many/f" + std::to_string(i), "");
    }
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zip/three.zip",
                               home + "/three.zip");
    MakeFile(home + "/keep.txt", "kept");
    for (const auto& [opened, lines] : {std::pair{"many", 2001}, {"three.zip", 4}}) {
        SCOPED_TRACE(opened);
        TMainWindow& window = OpenActiveWindow(home, Folder.Path);
        TBrowserPane& pane = *window.LeftPane();
        Click(pane, "keep.txt");
        const TMessageBoxes boxes;
        bool readingMeanwhile = false;
        bool closedMeanwhile = true;
        QTimer::singleShot(0, &window, [&] {
            readingMeanwhile = RowOf(pane, "keep.txt") >= 0;
            QTest::keyClick(pane.FileList(), Qt::Key_Delete);
            window.close();
            closedMeanwhile = !window.isVisible();
        });
        DoubleClick(pane, opened);
        EXPECT_TRUE(readingMeanwhile) << "the window answered only after the reading";
        EXPECT_FALSE(closedMeanwhile);
        EXPECT_EQ(pane.FileList()->Count(), lines);
        EXPECT_TRUE(boxes.Seen.empty());
        EXPECT_TRUE(std::filesystem::exists(home + "/keep.txt"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    }
}

} // namespace
} // namespace kestra
