/*
 * Checks the lines TZooObject writes and the way member names reach the program. A table compares
 * whole lines under different options; the fixture tests then look at selections. Extract and view
 * lines carry the names themselves, while add and delete lines read them from a list file by
 * redirection, so the tests check both the text and the script's lists. Bad names and directories
 * in a selection are dropped with a message to the user, but a bad archive name makes the whole
 * part fail.
 */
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
    // The name goes in without quotes, so this matches only while List1() and List2() give plain
    // shell words.
    return "<" + list;
}

void Defaults(TZooObject&) {}

void Compress(TZooObject& o, TCommandScript& s) {
    // The command is made from the script as it stands before Add appends the new part to it.
    s.Add(o.CompressCommand(s, Archive, {List1()}, false));
}
void ExtractWhole(TZooObject& o, TCommandScript& s) {
    // With std::nullopt the line ends after the archive and names no member.
    s.Add(o.UncompressCommand(s, Archive, std::nullopt));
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
         [](TZooObject& o, TCommandScript& s) {
             // The last argument asks for a move, which puts M behind P.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "zoo aI:PM  /data/A.ZOO " + From(List2()) + "\n"},
        {"moveFilesAddsMOnce", [](TZooObject& o) { o.MoveFiles = true; },
         [](TZooObject& o, TCommandScript& s) {
             // The option and the argument both ask for a move here, yet M may appear only once.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "zoo aI:PM  /data/A.ZOO " + From(List2()) + "\n"},
        {"freshenStoring",
         [](TZooObject& o) {
             // The second flag turns "a" into "au", and storing puts f where P stood, so "aI:P"
             // becomes "auI:f".
             o.CompType = {false, true, false};
             o.StoreFilesOnly = true;
         },
         Compress, "zoo auI:f  /data/A.ZOO " + From(List1()) + "\n"},
        {"update",
         [](TZooObject& o) {
             // The third flag gives "aun". With all three flags off, as in the next row, the
             // letters and "I:" both vanish and only P is left.
             o.CompType = {false, false, true};
         },
         Compress, "zoo aunI:P  /data/A.ZOO " + From(List1()) + "\n"},
        {"noCompressionType", [](TZooObject& o) { o.CompType = {}; }, Compress,
         "zoo P  /data/A.ZOO " + From(List1()) + "\n"},
        {"extractWholeWithDefaults", Defaults, ExtractWhole, "zoo xS /data/A.ZOO\n"},
        {"overwriteNewerOnly",
         [](TZooObject& o) {
             // The two options together put O in place of S. Overwriting alone leaves neither
             // letter, as the extractAll row shows.
             o.OverwriteExisting = true;
             o.ExtractNewerOnly = true;
         },
         ExtractWhole, "zoo xO /data/A.ZOO\n"},
        {"screen",
         [](TZooObject& o) {
             // Adds p to the switches, with nothing behind the archive.
             o.extract = {false, true, false, true, false};
         },
         ExtractWhole, "zoo xSp /data/A.ZOO\n"},
        {"printerGoesToTheSpooler",
         [](TZooObject& o) {
             // The switches are the same as for the screen; what differs is the pipe into lpr that
             // ends the line.
             o.extract = {false, false, true, false, true};
         },
         ExtractWhole, "zoo xSp /data/A.ZOO | lpr\n"},
        {"filesFlagIsNotTested", [](TZooObject& o) { o.extract = {}; }, ExtractWhole,
         "zoo xS /data/A.ZOO\n"},
        {"createSubdirectoriesChangesNoLine", [](TZooObject& o) { o.CreateSubdirectories = false; },
         ExtractWhole, "zoo xS /data/A.ZOO\n"},
        {"viewWhole", Defaults,
         [](TZooObject& o, TCommandScript& s) {
             s.Add(o.ViewFilesCommand(s, Archive, std::nullopt));
         },
         "zoo p  /data/A.ZOO\n"},
        {"list", Defaults,
         [](TZooObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.ZOO")); },
         "zoo V A.ZOO\n"},
        {"listWithComments", [](TZooObject& o) { o.ViewComments = true; },
         [](TZooObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.ZOO")); },
         "zoo VC A.ZOO\n"},
        {"extractAll", [](TZooObject& o) { o.OverwriteExisting = true; },
         [](TZooObject& o, TCommandScript& s) { s.Add(o.ExtractAllCommand(s, Archive)); },
         "zoo x /data/A.ZOO\n"},
        {"test", Defaults,
         [](TZooObject& o, TCommandScript& s) { s.Add(o.TestCommand(s, Archive)); },
         "zoo -test /data/A.ZOO\n"},
        {"comment", Defaults,
         [](TZooObject& o, TCommandScript& s) { s.Add(o.CommentCommand(s, Archive)); },
         "zoo -comment /data/A.ZOO\n"},
        {"delete", Defaults,
         [](TZooObject& o, TCommandScript& s) { s.Add(o.DeleteCommand(s, Archive, {List1()})); },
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
    // Members are built in this order and destroyed in reverse, and Object is made by Bench, so
    // Bench must stay first.
    test::TBench<TZooObject> Bench;
    std::unique_ptr<TZooObject> Object = Bench.Make();
    // Requests take the address of this selection, so it has to live as long as any call that uses
    // it.
    const TSelection Two = {FileLine("a.txt"), FileLine("b.txt")};
};

// Extracting the selected members: the names stand on the line itself, and
// no list file is written.
TEST_F(ZooNamesTest, ExtractLineNamesTheMembers) {
    // List1() is passed although no list results: the request has the same form for every driver,
    // and ZOO's extraction uses only the selection.
    TCommandPart part = Object->UncompressCommand({}, "A.ZOO", TListRequest{List1(), &Two});
    // Every name is followed by a blank, which is why one stands before the newline.
    EXPECT_EQ(part.Lines, std::vector<std::string>{"zoo xS A.ZOO a.txt b.txt \n"});
    EXPECT_FALSE(part.List.has_value());
    EXPECT_FALSE(part.Failed());
    EXPECT_TRUE(Bench.User.Messages.empty());
}

TEST_F(ZooNamesTest, PrinterPipeFollowsTheNames) {
    // The blank after the last name also separates it from the pipe, so no second one appears.
    Object->extract = {false, false, true, false, true};
    EXPECT_EQ(test::CommandsOf([&](TCommandScript& s) {
                  s.Add(Object->UncompressCommand(s, "A.ZOO", TListRequest{List1(), &Two}));
              }),
              "zoo xSp A.ZOO a.txt b.txt | lpr\n");
}

TEST_F(ZooNamesTest, MembersWithoutSelectionAreEveryFile) {
    // A request without a selection differs from std::nullopt: it writes a star. The quotes keep
    // the shell from expanding it to files in the current directory, so the program gets the star
    // itself.
    EXPECT_EQ(test::CommandsOf([&](TCommandScript& s) {
                  s.Add(Object->UncompressCommand(s, "A.ZOO", TListRequest{List1()}));
              }),
              "zoo xS A.ZOO '*' \n");
}

TEST_F(ZooNamesTest, DirectoriesAreReportedOnceAndLeftOut) {
    // Two directories around one file: the message must not be repeated for the second, and the
    // file must survive.
    const TSelection selection = {DirectoryLine("SUB"), FileLine("file.txt"),
                                  DirectoryLine("OTHER")};
    EXPECT_EQ(test::CommandsOf([&](TCommandScript& s) {
                  s.Add(Object->UncompressCommand(s, "A.ZOO", TListRequest{List1(), &selection}));
              }),
              "zoo xS A.ZOO file.txt \n");
    ASSERT_EQ(Bench.User.Messages.size(), 1u);
    EXPECT_EQ(Bench.User.Messages[0].Text, DirectoryMessage);
    EXPECT_EQ(Bench.User.Messages[0].Caption, "Zoo Error");
    EXPECT_EQ(Bench.User.Messages[0].Icon, TIcon::Exclamation);
    EXPECT_EQ(Bench.User.Messages[0].Buttons, TButtons::Ok);

    // Once per call, not once per object.
    Object->UncompressCommand({}, "A.ZOO", TListRequest{List1(), &selection});
    // The bench keeps earlier messages, so one more from the second call makes two.
    EXPECT_EQ(Bench.User.Messages.size(), 2u);
}

TEST_F(ZooNamesTest, NamesAreShellWordsAndLineBreakingNamesAreLeftOut) {
    // Three of the seven names hold a newline or 0x1A and are dropped; the other four stay in
    // order.
    const TSelection selection = {FileLine("my notes.txt"), FileLine("-rf"),     FileLine("it's"),
                                  FileLine("two\nlines"),   FileLine("end\x1a"), FileLine("tail\n"),
                                  FileLine("$HOME")};
    EXPECT_EQ(test::CommandsOf([&](TCommandScript& s) {
                  // In "it's" the quoted text is closed, an escaped quote is added and the quotes
                  // open again, giving 'it'\''s'. The name "-rf" needs only its "./" and no
                  // quotes.
                  s.Add(Object->ViewFilesCommand(s, "A.ZOO", TListRequest{List1(), &selection}));
              }),
              "zoo p  A.ZOO 'my notes.txt' ./-rf 'it'\\''s' '$HOME' \n");
    // One message covers all three dropped names, and the newline is shown in it as a question
    // mark.
    ASSERT_EQ(Bench.User.Messages.size(), 1u);
    EXPECT_NE(Bench.User.Messages[0].Text.find("two?lines"), std::string::npos);
}

// A view in an archive names the members on its line, as an extraction
// does, and writes no list.
TEST_F(ZooNamesTest, ViewNamesTheMembers) {
    const TCommandScript script = test::ScriptOf([&](TCommandScript& s) {
        s.Add(Object->ViewFilesCommand(s, "A.ZOO", TListRequest{List1(), &Two}));
    });
    EXPECT_EQ(script.Text(), "zoo p  A.ZOO a.txt b.txt \n");
    EXPECT_TRUE(script.Lists.empty());
}

// Compressing from a directory and deleting in an archive: the line reads
// the list; no line of names in the command file.
TEST_F(ZooNamesTest, CompressAndDeleteReadTheListFile) {
    const TSelection selection = {FileLine("a.txt"), DirectoryLine("SUB"), FileLine("my b.txt")};
    TCommandScript compress = test::ScriptOf([&](TCommandScript& s) {
        s.Add(Object->CompressCommand(s, "/data/A.ZOO", {List1(), &selection}, false));
    });
    EXPECT_EQ(compress.Text(), "zoo aI:P  /data/A.ZOO " + From(List1()) + "\n");
    // The list has one name per line and no quotes, since no shell parses it: "my b.txt" keeps its
    // bare blank. SUB is missing and accounts for the single message.
    EXPECT_EQ(test::ListIn(compress, List1()), "a.txt\nmy b.txt\n");
    EXPECT_EQ(Bench.User.Messages.size(), 1u);

    // A fresh script, so List1() can be used again without meeting the list of the compression.
    TCommandScript deletion = test::ScriptOf([&](TCommandScript& s) {
        s.Add(Object->DeleteCommand(s, "/data/A.ZOO", {List1(), &Two}));
    });
    EXPECT_EQ(deletion.Text(), "zoo DPI /data/A.ZOO " + From(List1()) + "\n");
    EXPECT_EQ(test::ListIn(deletion, List1()), "a.txt\nb.txt\n");
}

// Compressing out of one ZOO archive into another: extract into the
// temporary folder, then move into the target.
TEST_F(ZooNamesTest, CompressOutOfAnArchive) {
    // The extraction names its members on the line and so adds no list under List1(); only the
    // compression writes one. The "<no list file>" text is what ListIn gives for a missing list.
    const TCommandScript script = test::ScriptOf([&](TCommandScript& s) {
        s.Add(Object->UncompressCommand(s, "/data/S.ZOO", TListRequest{List1(), &Two}));
        s.Add(Object->CompressCommand(s, "/data/T.ZOO", {List2(), &Two}, true));
    });
    EXPECT_EQ(script.Text(), "zoo xS /data/S.ZOO a.txt b.txt \n"
                             "zoo aI:PM  /data/T.ZOO " +
                                 From(List2()) + "\n");
    EXPECT_EQ(test::ListIn(script, List1()), "<no list file>");
    EXPECT_EQ(test::ListIn(script, List2()), "a.txt\nb.txt\n");
}

TEST_F(ZooNamesTest, ConversionListsEveryFile) {
    const TCommandScript script = test::ScriptOf([&](TCommandScript& s) {
        s.Add(Object->CompressCommand(s, "/data/N.ZOO", {List2()}, true));
    });
    EXPECT_EQ(script.Text(), "zoo aI:PM  /data/N.ZOO " + From(List2()) + "\n");
    // Without a selection the list is a bare star with no newline, unlike lists of chosen names,
    // where each name ends in one.
    EXPECT_EQ(test::ListIn(script, List2()), "*");
}

// A line depends on its call alone: what the object was asked before (a
// list written for an abandoned operation, a compression, a view) changes
// no later extraction.
TEST_F(ZooNamesTest, EarlierCallsChangeNoLaterLine) {
    const TSelection other = {FileLine("c.txt")};
    // Taken first, so it shows what the call gives on an object that has done nothing else.
    const TCommandPart alone =
        Object->UncompressCommand({}, "A.ZOO", TListRequest{List1(), &other});

    // The results of these three calls are dropped on purpose; they use another selection, so
    // names left behind in the object would show up in the repeated extraction.
    Object->CompressCommand({}, "/data/T.ZOO", {List1(), &Two}, true);
    Object->ViewFilesCommand({}, "A.ZOO", TListRequest{List1(), &Two});
    Object->IncludeList({List1(), &Two});
    EXPECT_EQ(Object->UncompressCommand({}, "A.ZOO", TListRequest{List1(), &other}), alone);
    EXPECT_EQ(alone.Lines, std::vector<std::string>{"zoo xS A.ZOO c.txt \n"});
}

// An archive whose name would split the line gives no line: the part fails
// with its reason and holds nothing else.
TEST_F(ZooNamesTest, ArchiveNameThatBreaksTheLineFails) {
    const TCommandPart part =
        Object->UncompressCommand({}, "bad\nname.zoo", TListRequest{List1(), &Two});
    // Here the reason travels in the part and no message is shown, whereas a bad member name is
    // reported at once and the rest of the line is still written.
    EXPECT_TRUE(part.Failed());
    EXPECT_NE(part.Reason.find("bad?name.zoo"), std::string::npos) << part.Reason;
    EXPECT_TRUE(part.Lines.empty());
    EXPECT_FALSE(part.List.has_value());
    EXPECT_TRUE(Bench.User.Messages.empty());
}

} // namespace
} // namespace kestra
