// Where a pane goes, without a window: what opening a line means, entering
// and leaving folders and archives, and the places of the drive list, on
// real folders.

#include "browser/navigation.h"

#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

bool operator==(const TPaneLocation& a, const TPaneLocation& b) {
    return std::tie(a.Path, a.ArchiveId, a.ArchivePath) ==
           std::tie(b.Path, b.ArchiveId, b.ArchivePath);
}

void PrintTo(const TPaneLocation& location, std::ostream* out) {
    *out << '{' << location.Path << ", " << static_cast<int>(location.ArchiveId) << ", "
         << location.ArchivePath << '}';
}

namespace {

using test::TTempFolder;

TListLine File(const std::string& name) {
    return {name, name, 1, false};
}

TListLine Folder(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

const TPaneLocation InFolder{"/work", TArchiverId::None, {}};
const TPaneLocation InArchive{"/work", TArchiverId::Zip, "/work/a.zip"};

TEST(LineAction, FollowsTheModeAndTheKindOfLine) {
    const struct {
        const char* Case;
        TPaneLocation Location;
        TListLine Line;
        bool IsArchiveName;
        TLineAction Expected;
    } cases[] = {
        {"folder", InFolder, Folder("sub"), false, TLineAction::EnterFolder},
        {"parent line", InFolder, Folder(ParentName), false, TLineAction::EnterFolder},
        {"archive", InFolder, File("b.zip"), true, TLineAction::OpenArchive},
        {"other file", InFolder, File("notes.txt"), false, TLineAction::OpenFile},
        {"close line", InArchive, Folder(ParentName), false, TLineAction::CloseArchive},
        {"folder of an archive", InArchive, Folder("docs"), false, TLineAction::CloseArchive},
        {"member", InArchive, File("readme.txt"), false, TLineAction::ViewMember},
        {"member of an archive type", InArchive, File("inner.zip"), true, TLineAction::ViewMember},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineAction(c.Location, c.Line, c.IsArchiveName), c.Expected) << c.Case;
    }
}

class Navigation : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"one/two words", "one/three"}) {
            std::filesystem::create_directories(Temp.File(folder));
        }
        ASSERT_TRUE(test::WriteFile(Temp.File("one/file.txt"), "x"));
    }

    // A folder with the given rights, made empty so that it goes with the
    // temporary folder whatever they are.
    std::string FolderWithRights(const std::string& name, mode_t rights) const {
        const std::string folder = Temp.File(name);
        EXPECT_EQ(::mkdir(folder.c_str(), rights), 0);
        EXPECT_EQ(::chmod(folder.c_str(), rights), 0);
        return folder;
    }

    TTempFolder Temp;
    const std::string One = Temp.File("one");
};

TEST_F(Navigation, EnteringGoesDownAndUpWithTheCaretOnTheFolderLeft) {
    const struct {
        const char* Case;
        TPaneLocation From;
        std::string Name;
        TPaneLocation To;
        std::string Caret;
    } cases[] = {
        {"down",
         {One, TArchiverId::None, {}},
         "two words",
         {One + "/two words", TArchiverId::None, {}},
         ""},
        {"up",
         {One + "/two words", TArchiverId::None, {}},
         ParentName,
         {One, TArchiverId::None, {}},
         "two words"},
        {"below the root",
         {"/", TArchiverId::None, {}},
         "tmp",
         {"/tmp", TArchiverId::None, {}},
         ""},
        {"up to the root",
         {"/tmp", TArchiverId::None, {}},
         ParentName,
         {"/", TArchiverId::None, {}},
         "tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::optional<TPaneMove> move = EnterFolder(c.From, c.Name);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->Location, c.To);
        EXPECT_EQ(move->Caret.Name, c.Caret);
        EXPECT_FALSE(move->Caret.Stay);
    }
}

// Entering asks for the right to search a folder, as changing into it did:
// one that may only be searched is entered (and shows its parent line
// alone), one that may only be read is not. Root's rights pass over both.
TEST_F(Navigation, OnlyAFolderThatMayBeSearchedIsEntered) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* Case;
        std::string Folder;
        bool Enters;
    } cases[] = {
        {"folder", One, true},
        {"missing", Temp.File("missing"), false},
        {"file", One + "/file.txt", false},
        {"search only", FolderWithRights("search only", 0100), true},
        {"read only", FolderWithRights("read only", 0400), root},
        {"no rights", FolderWithRights("no rights", 0), root},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(CanEnter(c.Folder), c.Enters);
        EXPECT_EQ(EnterFolder({Temp.Path, TArchiverId::None, {}}, BaseNameOf(c.Folder)).has_value(),
                  c.Enters);
    }
}

TEST_F(Navigation, AFolderThatHasGoneGivesWayToTheNearestAboveIt) {
    EXPECT_EQ(NearestEnterable(One + "/three"), One + "/three");
    EXPECT_EQ(NearestEnterable(One + "/gone/deeper"), One);
    EXPECT_EQ(NearestEnterable(One + "/file.txt"), One);
    EXPECT_EQ(NearestEnterable("/"), "/");
}

TEST(ArchiveMoves, AnArchiveOpensInItsFolderAndClosesOntoItsLine) {
    const TPaneLocation opened = OpenedArchive(InFolder, TArchiverId::Arj, "/work/b.arj");
    EXPECT_EQ(opened, (TPaneLocation{"/work", TArchiverId::Arj, "/work/b.arj"}));

    const TPaneMove closed = CloseArchive(opened);
    EXPECT_EQ(closed.Location, InFolder);
    EXPECT_EQ(closed.Caret.Name, "b.arj");
    EXPECT_FALSE(closed.Caret.Stay);
}

// A place goes to the folder last used on it while that can be entered,
// else to the place itself; a place that cannot be entered goes nowhere.
TEST_F(Navigation, AChosenPlaceGoesToItsLastFolderElseToItself) {
    const std::string other = Temp.File("other");
    std::filesystem::create_directories(other + "/inner");
    TPlaceMemory memory({One, other, Temp.File("unmounted")});

    const auto folderOf = [&memory](const std::string& place) {
        const std::optional<TPaneMove> move = ChoosePlace(memory, place);
        return move ? std::optional(move->Location.Path) : std::nullopt;
    };
    EXPECT_EQ(folderOf(One), One);
    NoteFolderUsed(memory, One + "/three");
    NoteFolderUsed(memory, other + "/inner");
    EXPECT_EQ(folderOf(One), One + "/three");
    EXPECT_EQ(folderOf(other), other + "/inner");

    // A folder that cannot be entered is not noted over the last one.
    NoteFolderUsed(memory, One + "/missing");
    EXPECT_EQ(folderOf(One), One + "/three");
    std::filesystem::remove(One + "/three");
    EXPECT_EQ(folderOf(One), One);
    EXPECT_EQ(folderOf(Temp.File("unmounted")), std::nullopt);

    // A chosen place closes an open archive and puts the caret on top.
    const std::optional<TPaneMove> move = ChoosePlace(memory, other);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->Location, (TPaneLocation{other + "/inner", TArchiverId::None, {}}));
    EXPECT_EQ(move->Caret.Name, "");
    EXPECT_FALSE(move->Caret.Stay);
}

} // namespace
} // namespace kestra
