// LHArc end to end: the LHArc driver's lines, run by vantor, done by the
// lha_e front-end with jlha and lhasa. Every archive made is read back by
// lhasa, byte for byte, and opened in a pane by the LHArc driver.

#include "archivertest.h"
#include "drivers/lharcobject.h"
#include "shell/commandfile.h"

#include <filesystem>
#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

// Each name is a trap of its own: blanks and quotes, a dollar sign the shell would expand, a
// leading dash that looks like a switch, UTF-8 letters, and a name without small letters, which
// lhasa extracts in lower case.
const TNames TopFiles{"plain.txt", "with blank.txt",        "quo'te\"s.txt", "$HOME.txt",
                      "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT"};
// These are reached through the selected folder "dir [1]/", one directly and one only by
// recursion. The brackets would be a character class to a pattern reader.
const TNames FolderFiles{"dir [1]/in $x.txt", "dir [1]/deep/D.TXT"};

// Lists are compared as whole vectors, so both sides need the same order; PaneMembers already
// returns its names sorted.
TNames Sorted(TNames names) {
    std::sort(names.begin(), names.end());
    return names;
}

TNames AllFiles() {
    TNames all = TopFiles;
    all.insert(all.end(), FolderFiles.begin(), FolderFiles.end());
    return Sorted(all);
}

// Drives one archive through the LHArc driver. Each helper starts a new script, adds the line the
// driver builds from the current options of Lha, and runs it, so options must be set before the
// helper is called. The archive stays between the calls of a test, and a second Compress therefore
// works on what the first one made.
class LhaTest : public TArchiverTest {
protected:
    void SetUp() override { MakeFolders(AllFiles()); }

    // The trailing slash marks a folder. Which of its files are taken is decided by Lha.Recurse,
    // not by the selection.
    static TSelection Everything() {
        TNames names = TopFiles;
        names.push_back("dir [1]/");
        return SelectionOf(names);
    }

    // Runs in Source, so the selected names are relative to it. The request holds only a pointer
    // to selection, which has to live until the command line is built; a temporary passed by the
    // caller does.
    TSessionRun Compress(const TSelection& selection, bool move = false) {
        Session.StartScript();
        Session.Add(
            Lha.CompressCommand(Session.Script, Archive, {IncludeListName(1), &selection}, move));
        return Session.Run(Source);
    }

    // The whole source folder, with its folders, as jlha makes it.
    void MakeArchive() {
        // Recursion is needed to reach D.TXT and to keep the paths. It is reset after the run so
        // that the commands a test adds later start from the default again.
        Lha.Recurse = {true, true};
        const TSessionRun run = Compress(Everything());
        Lha.Recurse = {};
        ASSERT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    }

    // A null selection stands for the whole archive. The session runs in Out, where the files
    // land, and answers pairs each expected question with the text typed in reply.
    TSessionRun Extract(const TSelection* selection, const std::vector<TAnswer>& answers = {}) {
        Session.StartScript();
        Session.Add(Lha.UncompressCommand(Session.Script, Archive,
                                          ListedMembers(IncludeListName(1), selection)));
        return Session.Run(Out, answers);
    }

    // lhasa and the pane agree on the members, and lhasa extracts the
    // bytes that went in (its names aside: it lower-cases UPPER.TXT).
    void ExpectMembers(const TNames& members) {
        EXPECT_EQ(PaneMembers(TArchiverId::Lzh, Archive), Sorted(members));
        const std::string unpacked = Session.Folder.File("unpacked");
        // A test may call this after other steps, so leftovers are removed first; otherwise an old
        // copy could stand in for a member that lhasa failed to extract.
        std::filesystem::remove_all(unpacked);
        ASSERT_EQ(::mkdir(unpacked.c_str(), 0755), 0);
        const TProgramRun run = RunProgram({"lhasa", "xqf", Archive}, unpacked);
        EXPECT_EQ(run.Status, 0) << run.Output;
        // The loop only finds missing or wrong files; a surplus member is caught by the pane
        // comparison above. UPPER.TXT is the only name here whose whole path has no small letter,
        // so "dir [1]/deep/D.TXT" keeps its case.
        for (const std::string& member : members) {
            const std::string lhasaName = member == "UPPER.TXT" ? "upper.txt" : member;
            EXPECT_EQ(ReadFile(unpacked + "/" + lhasaName), ContentOf(member)) << member;
        }
    }

    // Both members are built from Session and Archives of the base class, which is constructed
    // before them.
    TLhArcObject Lha{Session.Host};
    const std::string Archive = Archives + "/A.LZH";
};

// Without recursion a folder's "every file" is its own files, and without
// paths every file is stored under its name alone.
TEST_F(LhaTest, CompressesWithTheDefaults) {
    const TSessionRun run = Compress(Everything());
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // The two blanks in a row show that the default options put no switch between the command and
    // the quoted name.
    EXPECT_NE(run.CommandFile.find("lha_e a  '"), std::string::npos) << run.CommandFile;
    TNames members = TopFiles;
    // D.TXT is missing on purpose: it lies one folder deeper, and recursion is off.
    members.push_back("in $x.txt");
    EXPECT_EQ(PaneMembers(TArchiverId::Lzh, Archive), Sorted(members));
    EXPECT_EQ(RunProgram({"lhasa", "t", Archive}, Out).Status, 0);
}

TEST_F(LhaTest, CompressesSubfoldersWithTheirPaths) {
    MakeArchive();
    ExpectMembers(AllFiles());
}

// Store only, date of latest file and a work folder.
TEST_F(LhaTest, StoresAndDatesTheArchiveByItsNewestFile) {
    // A run of one letter would shrink under any compression, so finding only -lh0- in the listing
    // shows that StoreFilesOnly was obeyed and not that packing did not pay.
    std::string compressible(20000, 'z');
    WriteFile(Source + "/plain.txt", compressible, StartOf(2003));
    WriteFile(Source + "/with blank.txt", "old\n", StartOf(2002));
    const std::string work = Session.Folder.File("work dir");
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    Lha.StoreFilesOnly = true;
    Lha.DateOfLatestFile = true;
    Lha.WorkDir.Text = work;
    // The newest file, of 2003, is listed before the one of 2002, so an archive dated by the last
    // file added would fail the check of st_mtime below.
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "with blank.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    const TProgramRun listing = RunProgram({"lhasa", "v", Archive}, Out);
    EXPECT_NE(listing.Output.find("-lh0-"), std::string::npos) << listing.Output;
    EXPECT_EQ(listing.Output.find("-lh5-"), std::string::npos) << listing.Output;
    struct stat info {};
    ASSERT_EQ(::stat(Archive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, StartOf(2003));
    // The work folder is only borrowed: no temporary file may stay in it.
    EXPECT_EQ(FilesUnder(work), TNames{});
}

// Moving takes the files, and the folders left empty, away once they are
// in the archive: the toggle ("m /c") and the line's move argument ("m a").
TEST_F(LhaTest, MovesFilesIntoTheArchive) {
    Lha.MoveFiles = true;
    Lha.Recurse = {true, true};
    const TSessionRun run = Compress(SelectionOf({"-lead.txt", "dir [1]/"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_NE(run.CommandFile.find("lha_e m /c /r1"), std::string::npos) << run.CommandFile;
    // With the toggle off, the second move can come only from the argument. Recurse stays set,
    // which is why /r1 stands in both command lines.
    Lha.MoveFiles = false;
    const TSessionRun moved = Compress(SelectionOf({"$HOME.txt"}), true);
    EXPECT_EQ(moved.Statuses, std::vector<int>{0}) << moved.Output;
    EXPECT_NE(moved.CommandFile.find("lha_e m a /r1"), std::string::npos) << moved.CommandFile;
    ExpectMembers({"-lead.txt", "$HOME.txt", "dir [1]/in $x.txt", "dir [1]/deep/D.TXT"});
    EXPECT_EQ(FilesUnder(Source), Sorted({"plain.txt", "with blank.txt", "quo'te\"s.txt",
                                          "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT"}));
    // FilesUnder reports files and not folders, so the emptied folder needs a check of its own.
    EXPECT_FALSE(std::filesystem::exists(Source + "/dir [1]"));
}

// CompType is the index of the one update type to switch on, and Members is what the archive must
// hold afterwards.
struct TUpdateCase {
    const char* Title;
    int CompType;
    TNames Members;
};

std::ostream& operator<<(std::ostream& out, const TUpdateCase& c) {
    return out << c.Title;
}

// LhaTest is already a test fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class LhaUpdateTest : public LhaTest, public ::testing::WithParamInterface<TUpdateCase> {};

// The archive holds an old plain.txt and an UPPER.TXT whose file on disk is
// older; the folder also has a file the archive lacks.
TEST_P(LhaUpdateTest, ReplacesNewerFilesAndAddsOnlyWhenUpdating) {
    WriteFile(Source + "/plain.txt", "old\n", StartOf(2001));
    WriteFile(Source + "/UPPER.TXT", "archived\n", StartOf(2001));
    ASSERT_EQ(Compress(SelectionOf({"plain.txt", "UPPER.TXT"})).Statuses, std::vector<int>{0});
    // Written without a date, this copy is newer than the archived one of 2001 and must replace
    // it. The UPPER.TXT of 1999 is older, so the archived text has to survive.
    WriteFile(Source + "/plain.txt", ContentOf("plain.txt"));
    WriteFile(Source + "/UPPER.TXT", "older on disk\n", StartOf(1999));

    // All types are cleared first so that exactly one is set.
    Lha.CompType = {};
    Lha.CompType[GetParam().CompType] = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "UPPER.TXT", "with blank.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(PaneMembers(TArchiverId::Lzh, Archive), Sorted(GetParam().Members));
    EXPECT_EQ(RunProgram({"lhasa", "pq", Archive, "plain.txt"}, Out).Output,
              ContentOf("plain.txt"));
    // lhasa is asked for the lower-case name, since that is the name it gives UPPER.TXT.
    EXPECT_EQ(RunProgram({"lhasa", "pq", Archive, "upper.txt"}, Out).Output, "archived\n");
}

// The two types differ only in "with blank.txt", which the archive lacks: index 1 leaves it out
// and index 2 adds it. The lambda makes the title part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Types, LhaUpdateTest,
    ::testing::Values(TUpdateCase{"Freshen", 1, {"plain.txt", "UPPER.TXT"}},
                      TUpdateCase{"Update", 2, {"plain.txt", "UPPER.TXT", "with blank.txt"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// Each member comes out under its own name, UPPER.TXT too, with its folders.
TEST_F(LhaTest, ExtractsListedMembersWithSubfolders) {
    MakeArchive();
    const TSelection selection = SelectionOf(
        {"UPPER.TXT", "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "quo'te\"s.txt", "dir [1]/"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    const TNames expected{"-lead.txt",         "UPPER.TXT",     "dir [1]/deep/D.TXT",
                          "dir [1]/in $x.txt", "quo'te\"s.txt", "\xC3\xBCn\xC3\xAF.txt"};
    EXPECT_EQ(FilesUnder(Out), Sorted(expected));
    ExpectContents(Out, expected);
}

TEST_F(LhaTest, ExtractsTheWholeArchiveWithoutSubfolders) {
    MakeArchive();
    // Every file now lands directly in Out, so "dir [1]/deep/D.TXT" becomes plain D.TXT.
    Lha.CreateSubdirectories = false;
    const TSessionRun run = Extract(nullptr);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    TNames expected = TopFiles;
    expected.insert(expected.end(), {"in $x.txt", "D.TXT"});
    EXPECT_EQ(FilesUnder(Out), Sorted(expected));
    ExpectContents(Out, TopFiles);
    // The content names the path the file had in Source, so it is compared with that of the full
    // path and not with that of D.TXT.
    EXPECT_EQ(ReadFile(Out + "/D.TXT"), ContentOf("dir [1]/deep/D.TXT"));
}

// Without Overwrite the user is asked before a file is replaced; with it,
// not.
TEST_F(LhaTest, OverwritesAsTheOptionSays) {
    MakeArchive();
    WriteFile(Out + "/plain.txt", "mine\n");
    WriteFile(Out + "/with blank.txt", "mine\n");
    WriteFile(Out + "/$HOME.txt", "mine\n");
    const TSelection asked = SelectionOf({"plain.txt", "with blank.txt"});
    // One question is answered with yes and one with no, so that both outcomes show: plain.txt is
    // replaced, and "with blank.txt" keeps the user's text.
    const TSessionRun run = Extract(&asked, {{"overwrite plain.txt? (y/n)", "y\n"},
                                             {"overwrite with blank.txt? (y/n)", "n\n"}});
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(ReadFile(Out + "/with blank.txt"), "mine\n");
    Lha.OverwriteExisting = true;
    const TSelection forced = SelectionOf({"$HOME.txt"});
    // No answers are given here, so the run has to finish without asking anything.
    const TSessionRun quiet = Extract(&forced);
    EXPECT_EQ(quiet.Statuses, std::vector<int>{0}) << quiet.Output;
    EXPECT_EQ(quiet.Output.find("overwrite"), std::string::npos) << quiet.Output;
    // plain.txt proves the yes of the first run, $HOME.txt the forced replacement of the second.
    ExpectContents(Out, {"plain.txt", "$HOME.txt"});
}

// Only newer files: a newer copy on disk stays, an older one is replaced, a
// missing one is made.
TEST_F(LhaTest, ExtractsOnlyNewerFiles) {
    MakeArchive();
    // The archived files were made moments ago, so a date one hour ahead is surely newer than the
    // member.
    WriteFile(Out + "/plain.txt", "newer\n", std::time(nullptr) + 3600);
    WriteFile(Out + "/with blank.txt", "older\n", StartOf(2000));
    Lha.ExtractNewerOnly = true;
    // Replacing is allowed without a question, so only the dates decide what is written.
    Lha.OverwriteExisting = true;
    const TSelection selection = SelectionOf({"plain.txt", "with blank.txt", "$HOME.txt"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(ReadFile(Out + "/plain.txt"), "newer\n");
    ExpectContents(Out, {"with blank.txt", "$HOME.txt"});
}

// The view line and an extraction to the screen show the members and write
// no file.
TEST_F(LhaTest, ShowsMembersOnTheScreen) {
    MakeArchive();
    const TSelection selection = SelectionOf({"UPPER.TXT", "\xC3\xBCn\xC3\xAF.txt"});
    Session.StartScript();
    Session.Add(Lha.ViewFilesCommand(Session.Script, Archive,
                                     TListRequest{IncludeListName(1), &selection}));
    // The view line above is already built, so these flags affect only the extraction added next,
    // which has no selection and shows the whole archive.
    Lha.extract = {false, true, false, true, false};
    Session.Add(Lha.UncompressCommand(Session.Script, Archive, TListRequest{IncludeListName(1)}));
    const TSessionRun run = Session.Run(Out, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0})) << run.Output;
    for (const std::string name : {"UPPER.TXT", "\xC3\xBCn\xC3\xAF.txt"}) {
        // Each file has twenty lines and is shown once by each of the two commands, which makes
        // 40. The lines end in a carriage return and a line feed, as a terminal puts them out.
        EXPECT_EQ(Occurrences(run.Output, "content of " + name + "\r\n"), 40u) << name;
    }
    EXPECT_TRUE(FilesUnder(Out).empty());
}

TEST_F(LhaTest, ListsAndTellsAGoodFromADamagedArchive) {
    // Stored members keep their text readable in the archive, which lets the test find the data of
    // plain.txt by searching for it.
    Lha.StoreFilesOnly = true;
    MakeArchive();
    const std::string damaged = Archives + "/damaged.lzh";
    std::string bytes = ReadFile(Archive).value_or("");
    const std::size_t data = bytes.find("content of plain.txt");
    ASSERT_NE(data, std::string::npos);
    // One bit is flipped in the text, turning the "t" of "content" into "T". Header and sizes stay
    // valid, so only a check of the data itself can notice it.
    bytes[data + 3] ^= 0x20;
    WriteFile(damaged, bytes);
    Session.StartScript();
    Session.Add(Lha.ListCommand(Session.Script, Archive));
    Session.Add(Lha.TestCommand(Session.Script, Archive));
    Session.Add(Lha.TestCommand(Session.Script, damaged));
    const TSessionRun run = Session.Run(Archives, {}, TallScreen);
    // The statuses are indexed below, so the test has to stop here if a line did not report one.
    ASSERT_EQ(run.Statuses.size(), 3u) << run.Output;
    EXPECT_EQ(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("with blank.txt"), std::string::npos);
    EXPECT_EQ(run.Statuses[1], 0);
    EXPECT_NE(run.Statuses[2], 0);
}

TEST_F(LhaTest, DeletesMembers) {
    MakeArchive();
    const TSelection selection = SelectionOf(
        {"quo'te\"s.txt", "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "UPPER.TXT", "dir [1]/"});
    Session.StartScript();
    Session.Add(Lha.DeleteCommand(Session.Script, Archive, {IncludeListName(1), &selection}));
    const TSessionRun run = Session.Run(Archives);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers({"plain.txt", "with blank.txt", "$HOME.txt"});
    // Rewriting the archive must not leave a backup copy next to it.
    EXPECT_FALSE(std::filesystem::exists(Archives + "/A.bak"));
}

TEST_F(LhaTest, SelfExtractingProgramIsRefused) {
    MakeArchive();
    // Kept to show that the refusal leaves the archive unchanged, byte for byte.
    const std::string before = ReadFile(Archive).value_or("");
    Session.StartScript();
    Session.Add(Lha.SelfExtractCommand(Session.Script, Archive));
    const TSessionRun run = Session.Run(Archives);
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("no LZH self-extracting program can be made on Linux"),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(ReadFile(Archive), before);
}

// An archive named as no shell, switch reader or pattern should see it,
// named relative to the folder the session runs in.
TEST_F(LhaTest, ArchiveWithAnOddName) {
    const std::string odd = "-odd 'a' $b.LZH";
    const TSelection selection = SelectionOf({"plain.txt", "-lead.txt"});
    Session.StartScript();
    Session.Add(Lha.CompressCommand(Session.Script, odd, {IncludeListName(1), &selection}, false));
    Session.Add(Lha.ListCommand(Session.Script, odd));
    Session.Add(Lha.TestCommand(Session.Script, odd));
    const TSessionRun run = Session.Run(Source, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0, 0})) << run.Output;
    // The "./" keeps the leading dash from being read as a switch. Inside single quotes the shell
    // leaves $b alone, and each quote of the name is written by closing the string, adding an
    // escaped quote and opening it again.
    EXPECT_NE(run.CommandFile.find("'./-odd '\\''a'\\'' $b.LZH'"), std::string::npos)
        << run.CommandFile;
    EXPECT_EQ(PaneMembers(TArchiverId::Lzh, Source + "/" + odd),
              Sorted({"plain.txt", "-lead.txt"}));
}

} // namespace
} // namespace kestra
