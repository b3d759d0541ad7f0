// ZOO end to end: the ZOO driver's lines, run by vantor, done by the zoo
// front-end. Every archive Kestra's ZOO writer makes is read back by lsar,
// extracted by unar byte for byte and opened in a pane by the ZOO driver.

#include "archivertest.h"
#include "drivers/zooobject.h"
#include "shell/commandfile.h"
#include "tools/zoo/zooarchive.h"

#include <filesystem>
#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

const TNames Files{"plain.txt", "with blank.txt",        "quo'te\"s.txt", "$HOME.txt",
                   "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT"};

TNames Sorted(TNames names) {
    std::sort(names.begin(), names.end());
    return names;
}

class ZooTest : public TArchiverTest {
protected:
    void SetUp() override { MakeFolders(Files); }

    TSessionRun Compress(const TSelection& selection, bool move = false) {
        Session.StartScript();
        Session.Add(
            Zoo.CompressCommand(Session.Script, Archive, {IncludeListName(1), &selection}, move));
        return Session.Run(Source);
    }

    // An archive of names as the zoo front-end makes it with the defaults.
    void MakeArchive(const TNames& names = Files) {
        const TSessionRun run = Compress(SelectionOf(names));
        ASSERT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    }

    TSessionRun Extract(const TSelection* selection, const std::vector<TAnswer>& answers = {}) {
        Session.StartScript();
        Session.Add(Zoo.UncompressCommand(Session.Script, Archive,
                                          ListedMembers(IncludeListName(1), selection)));
        return Session.Run(Out, answers);
    }

    // lsar, unar and the pane agree on the members, and unar extracts the
    // bytes that went in.
    void ExpectMembers(const TNames& names) {
        const TProgramRun listed = RunProgram({"lsar", Archive}, Archives);
        EXPECT_EQ(listed.Status, 0) << listed.Output;
        EXPECT_EQ(LinesAfterFirst(listed.Output), Sorted(names));
        EXPECT_EQ(PaneMembers(TArchiverId::Zoo, Archive), Sorted(names));
        const std::string unpacked = Session.Folder.File("unpacked");
        std::filesystem::remove_all(unpacked);
        const TProgramRun run = RunProgram({"unar", "-q", "-D", "-o", unpacked, Archive}, Archives);
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_EQ(FilesUnder(unpacked), Sorted(names));
        ExpectContents(unpacked, names);
    }

    TZooObject Zoo{Session.Host};
    const std::string Archive = Archives + "/A.ZOO";
};

TEST_F(ZooTest, CompressesWithTheDefaults) {
    TNames selection = Files;
    selection.push_back("folder/");
    ASSERT_EQ(::mkdir((Source + "/folder").c_str(), 0755), 0);
    const TSessionRun run = Compress(SelectionOf(selection));
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_NE(run.CommandFile.find("zoo aI:P  '"), std::string::npos) << run.CommandFile;
    EXPECT_NE(run.Output.find("stored without compression"), std::string::npos);
    ExpectMembers(Files);
    EXPECT_EQ(RunProgram({"lsar", "-t", Archive}, Archives).Status, 0);
}

// Stored and moved: the files are in the archive and gone from the folder,
// whether the toggle or the line's move argument asks for it.
TEST_F(ZooTest, MovesFilesIntoTheArchive) {
    Zoo.StoreFilesOnly = true;
    Zoo.MoveFiles = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "-lead.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_NE(run.CommandFile.find("zoo aI:fM  '"), std::string::npos) << run.CommandFile;
    Zoo.MoveFiles = false;
    const TSessionRun moved = Compress(SelectionOf({"$HOME.txt"}), true);
    EXPECT_EQ(moved.Statuses, std::vector<int>{0}) << moved.Output;
    ExpectMembers({"plain.txt", "-lead.txt", "$HOME.txt"});
    EXPECT_EQ(FilesUnder(Source),
              Sorted({"with blank.txt", "quo'te\"s.txt", "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT"}));
}

struct TUpdateCase {
    const char* Title;
    int CompType;
    TNames Members;
};

std::ostream& operator<<(std::ostream& out, const TUpdateCase& c) {
    return out << c.Title;
}

class ZooUpdateTest : public ZooTest, public ::testing::WithParamInterface<TUpdateCase> {};

// The archive holds an old plain.txt and an old UPPER.TXT whose file on
// disk is older still; the folder also has a file the archive lacks.
TEST_P(ZooUpdateTest, ReplacesNewerFilesAndAddsOnlyWhenUpdating) {
    WriteFile(Source + "/plain.txt", "old\n", StartOf(2001));
    WriteFile(Source + "/UPPER.TXT", "archived\n", StartOf(2001));
    MakeArchive({"plain.txt", "UPPER.TXT"});
    WriteFile(Source + "/plain.txt", ContentOf("plain.txt"));
    WriteFile(Source + "/UPPER.TXT", "older on disk\n", StartOf(1999));

    Zoo.CompType = {};
    Zoo.CompType[GetParam().CompType] = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "UPPER.TXT", "with blank.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(PaneMembers(TArchiverId::Zoo, Archive), Sorted(GetParam().Members));
    EXPECT_EQ(RunProgram({"unar", "-q", "-o", "-", Archive, "plain.txt"}, Out).Output,
              ContentOf("plain.txt"));
    EXPECT_EQ(RunProgram({"unar", "-q", "-o", "-", Archive, "UPPER.TXT"}, Out).Output,
              "archived\n");
}

INSTANTIATE_TEST_SUITE_P(
    Types, ZooUpdateTest,
    ::testing::Values(TUpdateCase{"Freshen", 1, {"plain.txt", "UPPER.TXT"}},
                      TUpdateCase{"Update", 2, {"plain.txt", "UPPER.TXT", "with blank.txt"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// The names complete the extract line itself, each quoted for the shell.
TEST_F(ZooTest, ExtractsListedMembers) {
    MakeArchive();
    const TNames chosen{"quo'te\"s.txt", "-lead.txt", "$HOME.txt", "\xC3\xBCn\xC3\xAF.txt"};
    const TSelection selection = SelectionOf(chosen);
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_NE(run.CommandFile.find("./-lead.txt"), std::string::npos) << run.CommandFile;
    EXPECT_EQ(FilesUnder(Out), Sorted(chosen));
    ExpectContents(Out, chosen);
}

TEST_F(ZooTest, ExtractsTheWholeArchive) {
    MakeArchive();
    const TSessionRun run = Extract(nullptr);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(FilesUnder(Out), Sorted(Files));
    ExpectContents(Out, Files);
}

// unar writes a backslash in a name as a folder separator, and a name that
// is no UTF-8 otherwise than it is stored: those members come out under
// their own names all the same, beside the rest, and replace a file only as
// the overwrite option says. One that unar takes for a way out of the
// folder it refuses: that one is said not to be extracted.
TEST_F(ZooTest, ExtractsNamesUnarWouldAlterUnderTheirOwn) {
    const TNames odd{"back\\slash.txt", "end\\", "bad\xFF\xFE.txt"};
    const std::string refused = "dir\\..\\up.txt";
    TNames all = Files;
    all.insert(all.end(), odd.begin(), odd.end());
    for (const std::string& name : all) {
        WriteFile(Source + "/" + name, ContentOf(name));
    }
    WriteFile(Source + "/" + refused, ContentOf(refused));
    TNames archived = all;
    archived.push_back(refused);
    MakeArchive(archived);
    const TSessionRun run = Extract(nullptr);
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find(refused + ": was not extracted."), std::string::npos) << run.Output;
    EXPECT_EQ(FilesUnder(Out), Sorted(all));
    ExpectContents(Out, all);

    const std::string mine = Out + "/back\\slash.txt";
    WriteFile(mine, "mine\n");
    const TSelection selection = SelectionOf({"back\\slash.txt", "bad\xFF\xFE.txt"});
    const TSessionRun asked =
        Extract(&selection, {{"overwrite back", "n\n"}, {"overwrite bad", "n\n"}});
    ASSERT_TRUE(asked.Ended) << asked.Output;
    EXPECT_EQ(asked.Statuses, std::vector<int>{0}) << asked.Output;
    EXPECT_EQ(ReadFile(mine), "mine\n");
    Zoo.OverwriteExisting = true;
    const TSessionRun forced = Extract(&selection);
    EXPECT_EQ(forced.Statuses, std::vector<int>{0}) << forced.Output;
    EXPECT_EQ(FilesUnder(Out), Sorted(all));
    ExpectContents(Out, all);
}

// Without Overwrite unar asks before it replaces a file; with it, not.
TEST_F(ZooTest, OverwritesAsTheOptionSays) {
    MakeArchive();
    WriteFile(Out + "/plain.txt", "mine\n");
    WriteFile(Out + "/with blank.txt", "mine\n");
    const TSelection asked = SelectionOf({"plain.txt"});
    const TSessionRun run = Extract(&asked, {{"already exists", "o\n"}});
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    Zoo.OverwriteExisting = true;
    const TSelection forced = SelectionOf({"with blank.txt"});
    const TSessionRun quiet = Extract(&forced);
    EXPECT_EQ(quiet.Statuses, std::vector<int>{0}) << quiet.Output;
    EXPECT_EQ(quiet.Output.find("already exists"), std::string::npos) << quiet.Output;
    ExpectContents(Out, {"plain.txt", "with blank.txt"});
}

// Only newer files: a newer copy on disk stays, an older one is replaced, a
// missing one is made.
TEST_F(ZooTest, ExtractsOnlyNewerFiles) {
    MakeArchive();
    WriteFile(Out + "/plain.txt", "newer\n", std::time(nullptr) + 3600);
    WriteFile(Out + "/with blank.txt", "older\n", StartOf(2000));
    Zoo.ExtractNewerOnly = true;
    Zoo.OverwriteExisting = true;
    const TSelection selection = SelectionOf({"plain.txt", "with blank.txt", "$HOME.txt"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_NE(run.CommandFile.find("zoo xO '"), std::string::npos) << run.CommandFile;
    EXPECT_EQ(ReadFile(Out + "/plain.txt"), "newer\n");
    ExpectContents(Out, {"with blank.txt", "$HOME.txt"});
}

// The view line and an extraction to the screen show the members and write
// no file.
TEST_F(ZooTest, ShowsMembersOnTheScreen) {
    MakeArchive();
    const TSelection selection = SelectionOf({"plain.txt", "\xC3\xBCn\xC3\xAF.txt"});
    Session.StartScript();
    Session.Add(Zoo.ViewFilesCommand(Session.Script, Archive,
                                     TListRequest{IncludeListName(1), &selection}));
    Zoo.extract = {false, true, false, true, false};
    Session.Add(Zoo.UncompressCommand(Session.Script, Archive,
                                      TListRequest{IncludeListName(1), &selection}));
    const TSessionRun run = Session.Run(Out, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0})) << run.Output;
    for (const std::string name : {"plain.txt", "\xC3\xBCn\xC3\xAF.txt"}) {
        EXPECT_EQ(Occurrences(run.Output, "content of " + name + "\r\n"), 40u) << name;
    }
    EXPECT_TRUE(FilesUnder(Out).empty());
}

// The members' comments are asked for in the terminal and kept in the
// archive; both listings show them.
TEST_F(ZooTest, CommentsTheMembersAndListsThem) {
    MakeArchive({"plain.txt", "-lead.txt"});
    Session.StartScript();
    Session.Add(Zoo.CommentCommand(Session.Script, Archive));
    Session.Add(Zoo.ListCommand(Session.Script, Archive));
    Zoo.ViewComments = true;
    Session.Add(Zoo.ListCommand(Session.Script, Archive));
    const TSessionRun run = Session.Run(
        Archives, {{"Comment for plain.txt", "a plain $note\n"}, {"Comment for -lead.txt", "\n"}},
        TallScreen);
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0, 0})) << run.Output;
    EXPECT_EQ(Occurrences(run.Output, "File comment: a plain $note"), 2u) << run.Output;
    ExpectMembers({"plain.txt", "-lead.txt"});
}

TEST_F(ZooTest, TestTellsAGoodFromADamagedArchive) {
    MakeArchive();
    const std::string damaged = Archives + "/damaged.zoo";
    std::string bytes = ReadFile(Archive).value_or("");
    const std::size_t data = bytes.find("content of plain.txt");
    ASSERT_NE(data, std::string::npos);
    bytes[data + 3] ^= 0x20;
    WriteFile(damaged, bytes);
    Session.StartScript();
    Session.Add(Zoo.TestCommand(Session.Script, Archive));
    Session.Add(Zoo.TestCommand(Session.Script, damaged));
    const TSessionRun run = Session.Run(Archives);
    ASSERT_EQ(run.Statuses.size(), 2u) << run.Output;
    EXPECT_EQ(run.Statuses[0], 0);
    EXPECT_NE(run.Statuses[1], 0);
}

TEST_F(ZooTest, DeletesMembers) {
    MakeArchive();
    const TSelection selection =
        SelectionOf({"quo'te\"s.txt", "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT"});
    Session.StartScript();
    Session.Add(Zoo.DeleteCommand(Session.Script, Archive, {IncludeListName(1), &selection}));
    const TSessionRun run = Session.Run(Archives);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers({"plain.txt", "with blank.txt", "$HOME.txt"});
}

// Zoo keeps what it deletes without packing as entries flagged deleted.
// lsar numbers them with the rest; the pane and the extraction skip them,
// and what is extracted is each member asked for, not its neighbour.
TEST_F(ZooTest, SkipsDeletedEntries) {
    MakeArchive({"plain.txt", "with blank.txt", "$HOME.txt"});
    std::string bytes = ReadFile(Archive).value_or("");
    constexpr std::size_t first = 42;
    const std::size_t length = 56 + static_cast<unsigned char>(bytes[first + 51]) +
                               256 * static_cast<unsigned char>(bytes[first + 52]);
    bytes[first + 30] = 1;
    bytes[first + 54] = bytes[first + 55] = 0;
    const std::uint16_t crc = ZooCrc(std::string_view(bytes).substr(first, length));
    bytes[first + 54] = static_cast<char>(crc & 0xFF);
    bytes[first + 55] = static_cast<char>(crc >> 8);
    WriteFile(Archive, bytes);
    ASSERT_EQ(LinesAfterFirst(RunProgram({"lsar", Archive}, Out).Output).size(), 3u);

    const TSelection selection = SelectionOf({"$HOME.txt"});
    const TSessionRun named = Extract(&selection);
    EXPECT_EQ(named.Statuses, std::vector<int>{0}) << named.Output;
    EXPECT_EQ(FilesUnder(Out), TNames{"$HOME.txt"});
    Zoo.OverwriteExisting = true;
    const TSessionRun whole = Extract(nullptr);
    EXPECT_EQ(whole.Statuses, std::vector<int>{0}) << whole.Output;
    EXPECT_EQ(FilesUnder(Out), Sorted({"$HOME.txt", "with blank.txt"}));
    ExpectContents(Out, {"$HOME.txt", "with blank.txt"});
    EXPECT_EQ(PaneMembers(TArchiverId::Zoo, Archive), Sorted({"with blank.txt", "$HOME.txt"}));
}

// A name the archive does not hold is said, and the line fails; the rest
// is done.
TEST_F(ZooTest, MissingMemberIsNamed) {
    MakeArchive({"plain.txt"});
    const TSelection selection = SelectionOf({"plain.txt", "gone.txt"});
    const TSessionRun run = Extract(&selection);
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("gone.txt: no such member."), std::string::npos) << run.Output;
    ExpectContents(Out, {"plain.txt"});
}

// An archive named as no shell, switch reader or pattern should see it,
// named relative to the folder the session runs in.
TEST_F(ZooTest, ArchiveWithAnOddName) {
    const std::string odd = "-odd 'a' $b.ZOO";
    const TSelection selection = SelectionOf({"plain.txt", "-lead.txt"});
    Session.StartScript();
    Session.Add(Zoo.CompressCommand(Session.Script, odd, {IncludeListName(1), &selection}, false));
    Session.Add(Zoo.ListCommand(Session.Script, odd));
    Session.Add(Zoo.TestCommand(Session.Script, odd));
    const TSessionRun run = Session.Run(Source, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0, 0})) << run.Output;
    EXPECT_NE(run.CommandFile.find("'./-odd '\\''a'\\'' $b.ZOO'"), std::string::npos)
        << run.CommandFile;
    EXPECT_EQ(PaneMembers(TArchiverId::Zoo, Source + "/" + odd),
              Sorted({"plain.txt", "-lead.txt"}));
}

} // namespace
} // namespace kestra
