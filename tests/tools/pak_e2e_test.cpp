// PAK end to end: the PAK driver's lines, run by vantor, done by the pak
// front-end with arc. Every archive made is read back by lsar and unar,
// tested by nomarch and opened in a pane by the PAK driver.

#include "archivertest.h"
#include "drivers/pakobject.h"
#include "shell/commandfile.h"

#include <filesystem>
#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

const TNames Files{"plain.txt", "a b.txt",       "q'u\"o.txt", "$HOME.txt",
                   "-lead.txt", "\xC3\xBCn.txt", "UP.TXT"};
constexpr const char* LongName = "much too long.txt";
constexpr const char* FolderFile = "dir [1]/in.txt";
constexpr const char* DosPathName = "a\\b.txt";

TNames Sorted(TNames names) {
    std::sort(names.begin(), names.end());
    return names;
}

class PakTest : public TArchiverTest {
protected:
    void SetUp() override {
        TNames all = Files;
        all.insert(all.end(), {LongName, FolderFile});
        MakeFolders(all);
    }

    TSessionRun Compress(const TSelection& selection, const std::vector<TAnswer>& answers = {},
                         bool move = false) {
        Session.StartScript();
        Session.Add(
            Pak.CompressCommand(Session.Script, Archive, {IncludeListName(1), &selection}, move));
        return Session.Run(Source, answers);
    }

    // An archive of names, every member replaced without a question.
    void MakeArchive(const TNames& names = Files) {
        Pak.CompOverwrite = {true, false, false, false};
        const TSessionRun run = Compress(SelectionOf(names));
        Pak.CompOverwrite = {false, false, true, false};
        ASSERT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    }

    TSessionRun Delete(const TSelection& selection) {
        Session.StartScript();
        Session.Add(Pak.DeleteCommand(Session.Script, Archive, {IncludeListName(1), &selection}));
        return Session.Run(Archives);
    }

    TSessionRun Extract(const TSelection* selection, const std::vector<TAnswer>& answers = {}) {
        Session.StartScript();
        Session.Add(Pak.UncompressCommand(Session.Script, Archive,
                                          ListedMembers(IncludeListName(1), selection)));
        return Session.Run(Out, answers);
    }

    std::string Member(const std::string& name) {
        return RunProgram({"unar", "-q", "-o", "-", Archive, "--", name}, Out).Output;
    }

    // lsar and the pane agree on the members, unar extracts the bytes that
    // went in, and nomarch finds every member sound.
    void ExpectMembers(const TNames& names) {
        const TProgramRun listed = RunProgram({"lsar", Archive}, Archives);
        EXPECT_EQ(listed.Status, 0) << listed.Output;
        EXPECT_EQ(LinesAfterFirst(listed.Output), Sorted(names));
        EXPECT_EQ(PaneMembers(TArchiverId::Pak, Archive), Sorted(names));
        for (const std::string& name : names) {
            EXPECT_EQ(Member(name), ContentOf(name)) << name;
        }
        const TProgramRun tested = RunProgram({"nomarch", "-t", Archive}, Archives);
        EXPECT_EQ(tested.Status, 0) << tested.Output;
    }

    TPakObject Pak{Session.Host};
    const std::string Archive = Archives + "/A.PAK";
};

// A name ARC cannot keep whole is refused, never cut, and so is one arc
// would read as folders; the rest goes in.
TEST_F(PakTest, CompressesWithTheDefaultsAndRefusesNamesArcCannotTake) {
    WriteFile(Source + "/" + DosPathName, ContentOf(DosPathName));
    TNames selection = Files;
    selection.insert(selection.end(), {LongName, DosPathName});
    const TSessionRun run = Compress(SelectionOf(selection));
    ASSERT_TRUE(run.Ended) << run.Output;
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.CommandFile.find("pak A /WP  '"), std::string::npos) << run.CommandFile;
    for (const char* told : {"much too long.txt: ARC archives keep at most 12 characters",
                             "a\\b.txt: arc takes '\\' in a name for a folder separator"}) {
        EXPECT_NE(run.Output.find(told), std::string::npos) << run.Output;
    }
    ExpectMembers(Files);
}

// Subfolders with their paths: ARC keeps no folders, so a file in one is
// refused rather than stored without its path.
TEST_F(PakTest, FilesInSubfoldersAreRefusedWithPaths) {
    Pak.RecurseSubdirectories = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "dir [1]/"}));
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("ARC archives keep no folders"), std::string::npos) << run.Output;
    ExpectMembers({"plain.txt"});
}

struct TAddCase {
    const char* Title;
    int CompType;  // Add, Freshen, Update
    int Overwrite; // always, older, prompt, never
    std::vector<TAnswer> Answers;
    const char* Plain; // plain.txt's content afterwards; null for the new one
    const char* Up;    // UP.TXT's content afterwards
    bool AddsNew;      // a b.txt goes in
};

std::ostream& operator<<(std::ostream& out, const TAddCase& c) {
    return out << c.Title;
}

class PakAddTest : public PakTest, public ::testing::WithParamInterface<TAddCase> {};

// The archive holds an old plain.txt and an UP.TXT whose file on disk is
// older; the folder also has a b.txt, which the archive lacks.
TEST_P(PakAddTest, ReplacesMembersAsTheLineSays) {
    const TAddCase& c = GetParam();
    WriteFile(Source + "/plain.txt", "old\n", StartOf(2001));
    WriteFile(Source + "/UP.TXT", "archived\n", StartOf(2001));
    MakeArchive({"plain.txt", "UP.TXT"});
    WriteFile(Source + "/plain.txt", ContentOf("plain.txt"));
    WriteFile(Source + "/UP.TXT", "older on disk\n", StartOf(1999));

    Pak.CompType = {};
    Pak.CompType[c.CompType] = true;
    Pak.CompOverwrite = {};
    Pak.CompOverwrite[c.Overwrite] = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "UP.TXT", "a b.txt"}), c.Answers);
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(Member("plain.txt"), c.Plain != nullptr ? c.Plain : ContentOf("plain.txt"));
    EXPECT_EQ(Member("UP.TXT"), c.Up);
    TNames members{"plain.txt", "UP.TXT"};
    if (c.AddsNew) {
        members.push_back("a b.txt");
    }
    EXPECT_EQ(PaneMembers(TArchiverId::Pak, Archive), Sorted(members));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PakAddTest,
    ::testing::Values(TAddCase{"AddAlways", 0, 0, {}, nullptr, "older on disk\n", true},
                      TAddCase{"AddOlder", 0, 1, {}, nullptr, "archived\n", true},
                      TAddCase{"AddNever", 0, 3, {}, "old\n", "archived\n", true},
                      TAddCase{"AddPrompt",
                               0,
                               2,
                               {{"replace plain.txt in the archive? (y/n)", "y\n"},
                                {"replace UP.TXT in the archive? (y/n)", "n\n"}},
                               nullptr,
                               "archived\n",
                               true},
                      TAddCase{"FreshenAlways", 1, 0, {}, nullptr, "archived\n", false},
                      TAddCase{"UpdateAlways", 2, 0, {}, nullptr, "archived\n", true}),
    [](const auto& info) { return std::string(info.param.Title); });

// The password goes from the prompts to the session's environment, never
// into the command file; the archive is garbled with it.
TEST_F(PakTest, PasswordGarblesTheArchive) {
    const std::string password = "pa ss'w$rd";
    Pak.CompPassword = true;
    Session.User.InputAnswers = {password};
    MakeArchive({"plain.txt", "$HOME.txt"});
    EXPECT_NE(RunProgram({"arc", "t", Archive}, Out).Status, 0);
    EXPECT_EQ(RunProgram({"arc", "tg" + password, Archive}, Out).Status, 0);

    Pak.UncompPassword = true;
    Session.User.InputAnswers = {password};
    const TSessionRun run = Extract(nullptr);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(run.CommandFile.find("pa ss"), std::string::npos) << run.CommandFile;
    ExpectContents(Out, {"plain.txt", "$HOME.txt"});
}

// /M on both sides: the files go into the archive, and back out of it.
TEST_F(PakTest, MovesIntoAndOutOfTheArchive) {
    Pak.MoveFiles = true;
    MakeArchive({"plain.txt", "-lead.txt", "q'u\"o.txt"});
    EXPECT_EQ(FilesUnder(Source),
              Sorted({"a b.txt", "$HOME.txt", "\xC3\xBCn.txt", "UP.TXT", LongName, FolderFile}));
    Pak.UncompMoveFiles = true;
    const TSelection selection = SelectionOf({"-lead.txt", "q'u\"o.txt"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectContents(Out, {"-lead.txt", "q'u\"o.txt"});
    ExpectMembers({"plain.txt"});
}

// /L dates the archive by its newest member, as arc does; without it the
// archive is dated when it changes. The work folder is used and left empty.
TEST_F(PakTest, DatesTheArchiveAsTheOptionSays) {
    WriteFile(Source + "/plain.txt", ContentOf("plain.txt"), StartOf(2003));
    WriteFile(Source + "/a b.txt", ContentOf("a b.txt"), StartOf(2002));
    const std::string work = Session.Folder.File("work dir");
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    Pak.WorkDir.Text = work;
    Pak.DateOfLatestFile = true;
    MakeArchive({"plain.txt", "a b.txt"});
    struct stat info {};
    ASSERT_EQ(::stat(Archive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, StartOf(2003));
    EXPECT_EQ(FilesUnder(work), TNames{});

    Pak.DateOfLatestFile = false;
    const std::time_t before = std::time(nullptr);
    MakeArchive({"$HOME.txt"});
    ASSERT_EQ(::stat(Archive.c_str(), &info), 0);
    EXPECT_GE(info.st_mtime, before);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PakTest, ExtractsListedMembersAndTheWholeArchive) {
    MakeArchive();
    const TNames chosen{"q'u\"o.txt", "-lead.txt", "$HOME.txt", "\xC3\xBCn.txt", "UP.TXT"};
    const TSelection selection = SelectionOf(chosen);
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(FilesUnder(Out), Sorted(chosen));
    ExpectContents(Out, chosen);

    std::filesystem::remove_all(Out);
    ASSERT_EQ(::mkdir(Out.c_str(), 0755), 0);
    const TSessionRun whole = Extract(nullptr);
    EXPECT_EQ(whole.Statuses, std::vector<int>{0}) << whole.Output;
    EXPECT_NE(whole.CommandFile.find("' '*'\n"), std::string::npos) << whole.CommandFile;
    EXPECT_EQ(FilesUnder(Out), Sorted(Files));
    ExpectContents(Out, Files);
}

struct TExtractCase {
    const char* Title;
    int Overwrite; // always, older, prompt, never
    std::vector<TAnswer> Answers;
    bool ReplacesNewer; // plain.txt, newer on disk
    bool ReplacesOlder; // a b.txt, older on disk
};

std::ostream& operator<<(std::ostream& out, const TExtractCase& c) {
    return out << c.Title;
}

class PakExtractTest : public PakTest, public ::testing::WithParamInterface<TExtractCase> {};

TEST_P(PakExtractTest, ReplacesFilesAsTheLineSays) {
    const TExtractCase& c = GetParam();
    MakeArchive();
    WriteFile(Out + "/plain.txt", "newer\n", std::time(nullptr) + 3600);
    WriteFile(Out + "/a b.txt", "older\n", StartOf(2000));
    Pak.UncompOverwrite = {};
    Pak.UncompOverwrite[c.Overwrite] = true;
    const TSelection selection = SelectionOf({"plain.txt", "a b.txt", "$HOME.txt"});
    const TSessionRun run = Extract(&selection, c.Answers);
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(ReadFile(Out + "/plain.txt"), c.ReplacesNewer ? ContentOf("plain.txt") : "newer\n");
    EXPECT_EQ(ReadFile(Out + "/a b.txt"), c.ReplacesOlder ? ContentOf("a b.txt") : "older\n");
    ExpectContents(Out, {"$HOME.txt"});
}

INSTANTIATE_TEST_SUITE_P(Choices, PakExtractTest,
                         ::testing::Values(TExtractCase{"Always", 0, {}, true, true},
                                           TExtractCase{"Older", 1, {}, false, true},
                                           TExtractCase{"Prompt",
                                                        2,
                                                        {{"overwrite a b.txt? (y/n)", "n\n"},
                                                         {"overwrite plain.txt? (y/n)", "y\n"}},
                                                        true,
                                                        false},
                                           TExtractCase{"Never", 3, {}, false, false}),
                         [](const auto& info) { return std::string(info.param.Title); });

// The view line and an extraction to the screen show the members and write
// no file.
TEST_F(PakTest, ShowsMembersOnTheScreen) {
    MakeArchive();
    const TSelection selection = SelectionOf({"plain.txt", "\xC3\xBCn.txt"});
    Session.StartScript();
    Session.Add(Pak.ViewFilesCommand(Session.Script, Archive,
                                     TListRequest{IncludeListName(1), &selection}));
    Pak.extract = {false, true, false, true, false};
    Session.Add(Pak.UncompressCommand(Session.Script, Archive, TListRequest{IncludeListName(1)}));
    const TSessionRun run = Session.Run(Out, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0})) << run.Output;
    for (const std::string name : {"plain.txt", "\xC3\xBCn.txt"}) {
        EXPECT_EQ(Occurrences(run.Output, "content of " + name + "\r\n"), 40u) << name;
    }
    EXPECT_TRUE(FilesUnder(Out).empty());
}

TEST_F(PakTest, ListsAndTellsAGoodFromADamagedArchive) {
    MakeArchive();
    // arc packs the members: a byte of plain.txt's packed data is changed.
    const std::string damaged = Archives + "/damaged.pak";
    std::string bytes = ReadFile(Archive).value_or("");
    const std::size_t name = bytes.find(std::string("plain.txt") + '\0');
    ASSERT_NE(name, std::string::npos);
    bytes[name - 2 + 29 + 3] ^= 0x20;
    WriteFile(damaged, bytes);
    Pak.ViewComments = true;
    Session.StartScript();
    Session.Add(Pak.ListCommand(Session.Script, "A.PAK"));
    Session.Add(Pak.TestCommand(Session.Script, Archive));
    Session.Add(Pak.TestCommand(Session.Script, damaged));
    const TSessionRun run = Session.Run(Archives, {}, TallScreen);
    ASSERT_EQ(run.Statuses.size(), 3u) << run.Output;
    EXPECT_EQ(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("/R: ARC archives keep no comments"), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("UP.TXT"), std::string::npos);
    EXPECT_EQ(run.Statuses[1], 0);
    EXPECT_NE(run.Statuses[2], 0);
}

TEST_F(PakTest, DeletesMembers) {
    MakeArchive();
    const TSessionRun run =
        Delete(SelectionOf({"q'u\"o.txt", "-lead.txt", "\xC3\xBCn.txt", "UP.TXT", "gone.txt"}));
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("gone.txt: no such member."), std::string::npos) << run.Output;
    ExpectMembers({"plain.txt", "a b.txt", "$HOME.txt"});
}

// arc takes what comes before a backslash in a name for folders: told to
// extract a\x.txt it would write x.txt's bytes under that name, told to
// delete it it would delete x.txt. Such a member is left alone, and said
// to be; the rest is done. The archive is arc's with a name patched in, as
// arc itself cannot add such a file.
TEST_F(PakTest, MemberWithABackslash) {
    WriteFile(Source + "/x.txt", ContentOf("x.txt"));
    WriteFile(Source + "/ax.txt", ContentOf("a\\x.txt"));
    MakeArchive({"x.txt", "ax.txt"});
    std::string bytes = ReadFile(Archive).value_or("");
    const std::size_t name = bytes.find(std::string("ax.txt") + '\0');
    ASSERT_NE(name, std::string::npos);
    bytes.replace(name, 8, std::string("a\\x.txt") + '\0');
    WriteFile(Archive, bytes);
    ASSERT_EQ(PaneMembers(TArchiverId::Pak, Archive), Sorted({"a\\x.txt", "x.txt"}));

    const TSelection both = SelectionOf({"a\\x.txt", "x.txt"});
    const TSessionRun extracted = Extract(&both);
    ASSERT_EQ(extracted.Statuses.size(), 1u) << extracted.Output;
    EXPECT_NE(extracted.Statuses[0], 0);
    EXPECT_NE(extracted.Output.find("a\\x.txt: arc takes '\\' for a folder separator and would "
                                    "extract another member"),
              std::string::npos)
        << extracted.Output;
    EXPECT_EQ(FilesUnder(Out), TNames{"x.txt"});
    ExpectContents(Out, {"x.txt"});

    const TSessionRun deleted = Delete(SelectionOf({"a\\x.txt"}));
    ASSERT_EQ(deleted.Statuses.size(), 1u) << deleted.Output;
    EXPECT_NE(deleted.Statuses[0], 0);
    EXPECT_NE(deleted.Output.find("a\\x.txt: arc takes '*' and '?' for wildcards and '\\'"),
              std::string::npos)
        << deleted.Output;
    EXPECT_EQ(ReadFile(Archive), bytes);
}

// Comments and self-extracting programs cannot be made on Linux: each line
// says so, fails, and leaves the archive as it was.
TEST_F(PakTest, CommentAndSelfExtractorAreRefused) {
    MakeArchive();
    const std::string before = ReadFile(Archive).value_or("");
    Session.StartScript();
    Session.Add(Pak.CommentCommand(Session.Script, Archive));
    Session.Add(Pak.SelfExtractCommand(Session.Script, Archive));
    const TSessionRun run = Session.Run(Archives);
    ASSERT_EQ(run.Statuses.size(), 2u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Statuses[1], 0);
    EXPECT_NE(run.Output.find("cannot be commented on Linux"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("no PAK self-extracting program can be made on Linux"),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(ReadFile(Archive), before);
}

// An archive named as no shell, switch reader or pattern should see it,
// named relative to the folder the session runs in.
TEST_F(PakTest, ArchiveWithAnOddName) {
    const std::string odd = "-odd 'a' $b.PAK";
    const TSelection selection = SelectionOf({"plain.txt", "-lead.txt"});
    Session.StartScript();
    Session.Add(Pak.CompressCommand(Session.Script, odd, {IncludeListName(1), &selection}, false));
    Session.Add(Pak.ListCommand(Session.Script, odd));
    Session.Add(Pak.TestCommand(Session.Script, odd));
    const TSessionRun run = Session.Run(Source, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0, 0})) << run.Output;
    EXPECT_NE(run.CommandFile.find("'./-odd '\\''a'\\'' $b.PAK'"), std::string::npos)
        << run.CommandFile;
    EXPECT_EQ(PaneMembers(TArchiverId::Pak, Source + "/" + odd),
              Sorted({"plain.txt", "-lead.txt"}));
}

} // namespace
} // namespace kestra
