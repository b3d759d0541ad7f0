#include "drivers/zooobject.h"

#include "archivertest.h"

namespace kestra {
namespace {

using test::DirectoryLine;
using test::FileLine;
using test::List1;
using test::List2;
using TCase = test::TLineCase<TZooObject>;

const std::string Archive = "/data/A.ZOO";

// ZOO's add and delete lines read their names from standard input.
std::string From(const std::string& list) {
    return "<" + list;
}

void Defaults(TZooObject&) {}

void Compress(TZooObject& o) {
    o.CompressCommand(Archive, List1(), false);
}
void ExtractWhole(TZooObject& o) {
    o.UncompressCommand(Archive, "", false);
}

class ZooLineTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ZooLineTest, WritesTheLine) {
    test::ExpectLines(GetParam());
}

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"compressWithDefaults", Defaults, Compress,
         "zoo aI:P  /data/A.ZOO " + From(List1()) + "\n"},
        {"moveArgumentAddsM", Defaults,
         [](TZooObject& o) { o.CompressCommand(Archive, List2(), true); },
         "zoo aI:PM  /data/A.ZOO " + From(List2()) + "\n"},
        {"moveFilesAddsMOnce", [](TZooObject& o) { o.MoveFiles = true; },
         [](TZooObject& o) { o.CompressCommand(Archive, List2(), true); },
         "zoo aI:PM  /data/A.ZOO " + From(List2()) + "\n"},
        {"freshenStoring",
         [](TZooObject& o) {
             o.CompType = {false, true, false};
             o.StoreFilesOnly = true;
         },
         Compress, "zoo auI:f  /data/A.ZOO " + From(List1()) + "\n"},
        {"update",
         [](TZooObject& o) {
             o.CompType = {false, false, true};
         },
         Compress, "zoo aunI:P  /data/A.ZOO " + From(List1()) + "\n"},
        {"noCompressionType", [](TZooObject& o) { o.CompType = {}; }, Compress,
         "zoo P  /data/A.ZOO " + From(List1()) + "\n"},
        {"extractWholeWithDefaults", Defaults, ExtractWhole, "zoo xS /data/A.ZOO\n"},
        {"overwriteNewerOnly",
         [](TZooObject& o) {
             o.OverwriteExisting = true;
             o.ExtractNewerOnly = true;
         },
         ExtractWhole, "zoo xO /data/A.ZOO\n"},
        {"screen",
         [](TZooObject& o) {
             o.extract = {false, true, false, true, false};
         },
         ExtractWhole, "zoo xSp /data/A.ZOO\n"},
        {"printerGoesToTheSpooler",
         [](TZooObject& o) {
             o.extract = {false, false, true, false, true};
         },
         ExtractWhole, "zoo xSp /data/A.ZOO | lpr\n"},
        {"filesFlagIsNotTested", [](TZooObject& o) { o.extract = {}; }, ExtractWhole,
         "zoo xS /data/A.ZOO\n"},
        {"createSubdirectoriesChangesNoLine", [](TZooObject& o) { o.CreateSubdirectories = false; },
         ExtractWhole, "zoo xS /data/A.ZOO\n"},
        {"viewWhole", Defaults, [](TZooObject& o) { o.ViewFilesCommand(Archive, "", false); },
         "zoo p  /data/A.ZOO\n"},
        {"list", Defaults, [](TZooObject& o) { o.ListCommand("A.ZOO"); }, "zoo V A.ZOO\n"},
        {"listWithComments", [](TZooObject& o) { o.ViewComments = true; },
         [](TZooObject& o) { o.ListCommand("A.ZOO"); }, "zoo VC A.ZOO\n"},
        {"extractAll", [](TZooObject& o) { o.OverwriteExisting = true; },
         [](TZooObject& o) { o.ExtractAllCommand(Archive); }, "zoo x /data/A.ZOO\n"},
        {"test", Defaults, [](TZooObject& o) { o.TestCommand(Archive); },
         "zoo -test /data/A.ZOO\n"},
        {"comment", Defaults, [](TZooObject& o) { o.CommentCommand(Archive); },
         "zoo -comment /data/A.ZOO\n"},
        {"delete", Defaults, [](TZooObject& o) { o.DeleteCommand(Archive, List1()); },
         "zoo DPI /data/A.ZOO " + From(List1()) + "\n"},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, ZooLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

// --- How the names reach ZOO --------------------------------------------------

const char* const DirectoryMessage =
    "Zoo will not compress directories.  All chosen directories will be ignored.";

class ZooNamesTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteShellFiles(); }
    void TearDown() override { DeleteShellFiles(); }

    std::string ListFile(const std::string& list) {
        return ReadWholeFile(list).value_or("<no list file>");
    }

    test::TBench<TZooObject> Bench;
    std::unique_ptr<TZooObject> Object = Bench.Make();
    const TSelection Two = {FileLine("a.txt"), FileLine("b.txt")};
};

// Extracting the selected members: the open line, completed by the names;
// each step reports its text written.
TEST_F(ZooNamesTest, ExtractLineIsCompletedByTheNames) {
    TSlotResult opened;
    TSlotResult completed;
    EXPECT_EQ(test::CommandsOf([&] {
                  opened = Object->UncompressCommand("A.ZOO", List1(), true);
                  completed = Object->WriteIncludeList(List1(), &Two);
              }),
              "zoo xS A.ZOO a.txt b.txt \n");
    EXPECT_TRUE(opened.Written);
    EXPECT_TRUE(completed.Written);
    EXPECT_EQ(ListFile(List1()), "<no list file>");
    EXPECT_TRUE(Bench.User.Messages.empty());
}

TEST_F(ZooNamesTest, PrinterPipeFollowsTheNames) {
    Object->extract = {false, false, true, false, true};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &Two);
              }),
              "zoo xSp A.ZOO a.txt b.txt | lpr\n");
}

TEST_F(ZooNamesTest, OpenLineWithoutSelectionTakesEveryFile) {
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), nullptr);
              }),
              "zoo xS A.ZOO '*' \n");
}

TEST_F(ZooNamesTest, DirectoriesAreReportedOnceAndLeftOut) {
    const TSelection selection = {DirectoryLine("SUB"), FileLine("file.txt"),
                                  DirectoryLine("OTHER")};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &selection);
              }),
              "zoo xS A.ZOO file.txt \n");
    ASSERT_EQ(Bench.User.Messages.size(), 1u);
    EXPECT_EQ(Bench.User.Messages[0].Text, DirectoryMessage);
    EXPECT_EQ(Bench.User.Messages[0].Caption, "Zoo Error");
    EXPECT_EQ(Bench.User.Messages[0].Icon, TIcon::Exclamation);
    EXPECT_EQ(Bench.User.Messages[0].Buttons, TButtons::Ok);

    // Once per call, not once per object.
    CreateCommandFile();
    Object->UncompressCommand("A.ZOO", List1(), true);
    Object->WriteIncludeList(List1(), &selection);
    EXPECT_EQ(Bench.User.Messages.size(), 2u);
}

TEST_F(ZooNamesTest, NamesAreShellWordsAndLineBreakingNamesAreLeftOut) {
    const TSelection selection = {FileLine("my notes.txt"), FileLine("-rf"),     FileLine("it's"),
                                  FileLine("two\nlines"),   FileLine("end\x1a"), FileLine("tail\n"),
                                  FileLine("$HOME")};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->ViewFilesCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &selection);
              }),
              "zoo p  A.ZOO 'my notes.txt' ./-rf 'it'\\''s' '$HOME' \n");
    ASSERT_EQ(Bench.User.Messages.size(), 1u);
    EXPECT_NE(Bench.User.Messages[0].Text.find("two?lines"), std::string::npos);
}

// The order in which a view in an archive calls: the list first.
TEST_F(ZooNamesTest, ViewAfterItsListIsWrittenWhole) {
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->WriteIncludeList(List1(), &Two);
                  Object->ViewFilesCommand("A.ZOO", List1(), true);
              }),
              "zoo p  A.ZOO a.txt b.txt \n");
    EXPECT_EQ(ListFile(List1()), "a.txt\nb.txt\n");
}

// Compressing from a directory and deleting in an archive: the list first,
// then the line that reads it; no line of names in the command file.
TEST_F(ZooNamesTest, CompressAndDeleteReadTheListFile) {
    const TSelection selection = {FileLine("a.txt"), DirectoryLine("SUB"), FileLine("my b.txt")};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->WriteIncludeList(List1(), &selection);
                  Object->CompressCommand("/data/A.ZOO", List1(), false);
              }),
              "zoo aI:P  /data/A.ZOO " + From(List1()) + "\n");
    EXPECT_EQ(ListFile(List1()), "a.txt\nmy b.txt\n");
    EXPECT_EQ(Bench.User.Messages.size(), 1u);

    EXPECT_EQ(test::CommandsOf([&] {
                  Object->WriteIncludeList(List1(), &Two);
                  Object->DeleteCommand("/data/A.ZOO", List1());
              }),
              "zoo DPI /data/A.ZOO " + From(List1()) + "\n");
    EXPECT_EQ(ListFile(List1()), "a.txt\nb.txt\n");
}

// Compressing out of one ZOO archive into another: extract into the
// temporary folder, then move into the target.
TEST_F(ZooNamesTest, CompressOutOfAnArchive) {
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("/data/S.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &Two);
                  Object->CompressCommand("/data/T.ZOO", List2(), true);
                  Object->WriteIncludeList(List2(), &Two);
              }),
              "zoo xS /data/S.ZOO a.txt b.txt \n"
              "zoo aI:PM  /data/T.ZOO " +
                  From(List2()) + "\n");
    EXPECT_EQ(ListFile(List1()), "<no list file>");
    EXPECT_EQ(ListFile(List2()), "a.txt\nb.txt\n");
}

TEST_F(ZooNamesTest, ConversionListsEveryFile) {
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->WriteIncludeList(List2(), nullptr);
                  Object->CompressCommand("/data/N.ZOO", List2(), true);
              }),
              "zoo aI:PM  /data/N.ZOO " + From(List2()) + "\n");
    EXPECT_EQ(ListFile(List2()), "*");
}

// A list that an earlier session has read and removed names nothing for a
// later extraction.
TEST_F(ZooNamesTest, ListOfAnEarlierSessionServesNoLaterLine) {
    CreateCommandFile();
    Object->CompressCommand("/data/T.ZOO", List1(), true);
    Object->WriteIncludeList(List1(), &Two);
    DeleteShellFiles();

    const TSelection other = {FileLine("c.txt")};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &other);
              }),
              "zoo xS A.ZOO c.txt \n");
}

// An operation abandoned after its list was written (a question answered
// No) leaves the list file behind; its names belong to that command file
// and complete no line of the next one.
TEST_F(ZooNamesTest, AbandonedOperationsListCompletesNoLaterLine) {
    CreateCommandFile();
    Object->WriteIncludeList(List1(), &Two);
    ASSERT_EQ(ListFile(List1()), "a.txt\nb.txt\n");

    const TSelection other = {FileLine("c.txt")};
    EXPECT_EQ(test::CommandsOf([&] {
                  Object->UncompressCommand("A.ZOO", List1(), true);
                  Object->WriteIncludeList(List1(), &other);
              }),
              "zoo xS A.ZOO c.txt \n");
}

// A line left open in an earlier command file draws no names into a new one.
TEST_F(ZooNamesTest, LineLeftOpenEarlierDrawsNoNamesLater) {
    CreateCommandFile();
    Object->ViewFilesCommand("A.ZOO", List1(), true);

    EXPECT_EQ(test::CommandsOf([&] {
                  Object->WriteIncludeList(List1(), &Two);
                  Object->CompressCommand("/data/A.ZOO", List1(), false);
              }),
              "zoo aI:P  /data/A.ZOO " + From(List1()) + "\n");
}

// An archive whose name would split the line leaves no line open: the slot
// fails with its reason, and the names go to the list file instead.
TEST_F(ZooNamesTest, RefusedOpenLineLeavesNothingToComplete) {
    TSlotResult opened;
    TSlotResult listed;
    EXPECT_EQ(test::CommandsOf([&] {
                  opened = Object->UncompressCommand("bad\nname.zoo", List1(), true);
                  listed = Object->WriteIncludeList(List1(), &Two);
              }),
              "");
    EXPECT_TRUE(opened.Failed());
    EXPECT_NE(opened.Reason.find("bad?name.zoo"), std::string::npos) << opened.Reason;
    EXPECT_TRUE(listed.Written);
    EXPECT_EQ(ListFile(List1()), "a.txt\nb.txt\n");
    EXPECT_TRUE(Bench.User.Messages.empty());
}

} // namespace
} // namespace kestra
