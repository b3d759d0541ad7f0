// PKZIP, PKUNZIP, PKZIPFIX and ZIP2EXE end to end: the PKZIP driver's lines,
// run by vantor, done by the front-ends; every archive made is checked with
// unzip and with Kestra's ZIP reader.

#include "archivertest.h"
#include "drivers/pkzipobject.h"
#include "platform/files.h"
#include "shell/commandfile.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

// Names that a shell, a pattern or a switch reader would take for something
// else, and letters beyond ASCII.
const TNames TopFiles{"plain.txt", "with blank.txt", "quo'te\"s.txt",        "$HOME.txt",
                      "[x].txt",   "-lead.txt",      "\xC3\xBCn\xC3\xAF.txt"};
const TNames FolderFiles{"dir [1]/in $x.txt", "dir [1]/deep/d.txt"};
// Tests append a slash to this name when they select it, which marks the entry as a folder rather
// than a file.
constexpr const char* Folder = "dir [1]";

class ZipFamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdir makes one level at a time, so each parent has to stand before its subfolder. A
        // fatal failure here keeps the test body from running.
        for (const std::string& folder :
             {Source, Source + "/dir [1]", Source + "/dir [1]/deep", Archives, Out}) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder;
        }
        for (const std::string& name : AllFiles()) {
            WriteFile(Source + "/" + name, ContentOf(name));
        }
    }

    // The lists above are not in byte order, so the joined list is sorted before it is compared
    // with the files found in a folder.
    static TNames AllFiles() {
        TNames all = TopFiles;
        all.insert(all.end(), FolderFiles.begin(), FolderFiles.end());
        std::sort(all.begin(), all.end());
        return all;
    }

    // The selection of a pane showing the source folder: every file and the
    // folder.
    static TSelection Everything() {
        TNames names = TopFiles;
        names.push_back(std::string(Folder) + "/");
        return SelectionOf(names);
    }

    // The archive as zip itself makes it of the whole source folder.
    void MakeArchive(const std::string& zipSwitches = "") {
        // The switches go into the shell line as they are, so a caller must quote them itself. The
        // archive's path is in single quotes because its folder name holds a blank, and -nw keeps
        // "[x].txt" from being read as a pattern.
        const TProgramRun run = RunProgram(
            {"sh", "-c", "ls -A | zip -q -r -nw " + zipSwitches + " '" + Archive + "' -@"}, Source);
        ASSERT_EQ(run.Status, 0) << run.Output;
    }

    // Running in Source makes the selected names relative to it, so they are stored as the
    // selection gives them. The last argument asks for a move and is off here. An archive that
    // exists already is added to, which the update and date tests depend on.
    TSessionRun Compress(const TSelection& selection) {
        Session.StartScript();
        Session.Add(
            Zip.CompressCommand(Session.Script, Archive, {IncludeListName(1), &selection}, false));
        return Session.Run(Source);
    }

    // A null selection stands for the whole archive. The run takes place in Out, where the files
    // appear, and the answers are typed when their prompts show up in the terminal.
    TSessionRun Extract(const TSelection* selection, const std::vector<TAnswer>& answers = {}) {
        Session.StartScript();
        Session.Add(Zip.UncompressCommand(Session.Script, Archive,
                                          ListedMembers(IncludeListName(1), selection)));
        return Session.Run(Out, answers);
    }

    // Two independent readers must agree on the names, so an archive that only one of them can
    // read does not pass. The names have to be given in sorted order.
    void ExpectMembers(const std::string& archive, const TNames& members) {
        EXPECT_EQ(UnzipMembers(archive), members);
        EXPECT_EQ(ReaderMembers(archive), members);
    }

    void ExpectSourceContents(const std::string& folder, const TNames& names) {
        for (const std::string& name : names) {
            EXPECT_EQ(ReadFile(folder + "/" + name), ContentOf(name)) << name;
        }
    }

    // Zip is built from Session.Host and the paths from Session.Folder and from each other, so
    // Session comes first and Archives before Archive.
    TToolSession Session;
    TPkZipObject Zip{Session.Host};
    const std::string Source = Session.Folder.File("source");
    const std::string Archives = Session.Folder.File("arch ives");
    const std::string Archive = Archives + "/A.ZIP";
    const std::string Out = Session.Folder.File("out");
};

// In byte order the dollar sign comes before the dash, then the bracket, the small letters and
// last the bytes beyond ASCII. Folders have entries of their own, ending in a slash.
const TNames MembersWithPaths{"$HOME.txt",
                              "-lead.txt",
                              "[x].txt",
                              "dir [1]/",
                              "dir [1]/deep/",
                              "dir [1]/deep/d.txt",
                              "dir [1]/in $x.txt",
                              "plain.txt",
                              "quo'te\"s.txt",
                              "with blank.txt",
                              "\xC3\xBCn\xC3\xAF.txt"};

TEST_F(ZipFamilyTest, CompressesWithTheDefaults) {
    const TSessionRun run = Compress(Everything());
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, MembersWithPaths);
    EXPECT_EQ(RunProgram({"unzip", "-tq", Archive}, Out).Status, 0);
}

// Without recursion a folder's "every file" is its own files; without paths
// they are stored by name alone.
TEST_F(ZipFamilyTest, CompressesWithRecursionAndPathsOff) {
    // With both flags off, "dir [1]/deep/d.txt" is left out, "dir [1]/in $x.txt" is stored as "in
    // $x.txt", and no folder entries are made.
    Zip.Recurse[0] = false;
    Zip.Recurse[1] = false;
    const TSessionRun run = Compress(Everything());
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, {"$HOME.txt", "-lead.txt", "[x].txt", "in $x.txt", "plain.txt",
                            "quo'te\"s.txt", "with blank.txt", "\xC3\xBCn\xC3\xAF.txt"});
}

// The move toggle and the move argument both ask for it; the files and the
// emptied folders are gone once they are in the archive.
TEST_F(ZipFamilyTest, MoveTakesTheFilesAway) {
    Zip.MoveFiles = true;
    const TSelection selection = Everything();
    Session.StartScript();
    Session.Add(
        Zip.CompressCommand(Session.Script, Archive, {IncludeListName(2), &selection}, true));
    const TSessionRun run = Session.Run(Source);
    // The line carries -m twice, once before the archive's name and once after it; zip has to
    // accept the repetition.
    EXPECT_NE(run.CommandFile.find("-m  '" + Archive + "' -m @"), std::string::npos)
        << run.CommandFile;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, MembersWithPaths);
    std::vector<TFileInfo> left;
    ASSERT_TRUE(ReadFolder(Source, left));
    // An empty listing shows that "dir [1]" and its subfolder went too, not just the files in
    // them.
    EXPECT_TRUE(left.empty());
}

struct TUpdateCase {
    const char* Title;
    int CompType; // the flag of the run that is on
    TNames Members;
};

std::ostream& operator<<(std::ostream& out, const TUpdateCase& c) {
    return out << c.Title;
}

// Joins the shared fixture with a parameter, so each case gets its own fresh folders and archive.
class ZipUpdateTest : public ZipFamilyTest, public ::testing::WithParamInterface<TUpdateCase> {};

// The archive holds an old plain.txt; the folder a newer one and a file the
// archive lacks.
TEST_P(ZipUpdateTest, ReplacesNewerFilesAndAddsOnlyWhenUpdating) {
    // The file is dated 2001 while it is packed and then written again with its usual content, so
    // the copy on disk is newer than the member.
    WriteFile(Source + "/plain.txt", "old\n", StartOf(2001));
    const TProgramRun made = RunProgram({"zip", "-q", Archive, "plain.txt"}, Source);
    ASSERT_EQ(made.Status, 0) << made.Output;
    WriteFile(Source + "/plain.txt", ContentOf("plain.txt"));

    // Flag 0 has to go off before another is set, so that only one type of run is asked for.
    Zip.CompType[0] = false;
    Zip.CompType[GetParam().CompType] = true;
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "with blank.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, GetParam().Members);
    // The member list alone cannot tell the old plain.txt from the new one, so its content is read
    // back from the archive.
    EXPECT_EQ(RunProgram({"unzip", "-p", Archive, "plain.txt"}, Out).Output,
              ContentOf("plain.txt"));
}

// Both files are selected in both cases. Freshening touches only members already there, so "with
// blank.txt" stays out; updating adds it.
INSTANTIATE_TEST_SUITE_P(Types, ZipUpdateTest,
                         ::testing::Values(TUpdateCase{"Freshen", 1, {"plain.txt"}},
                                           TUpdateCase{
                                               "Update", 2, {"plain.txt", "with blank.txt"}}),
                         [](const auto& info) { return std::string(info.param.Title); });

TEST_F(ZipFamilyTest, DateFilterLeavesOlderFilesOut) {
    WriteFile(Source + "/plain.txt", "2019\n", StartOf(2019));
    WriteFile(Source + "/[x].txt", "2021\n", StartOf(2021));
    WriteFile(Source + "/-lead.txt", "2020\n", StartOf(2020));
    // The filter means 1 January 2020 and includes that day: the file dated at the start of 2020
    // is packed, the one from 2021 too, and the one from 2019 is not.
    Zip.DateFilter.Text = "010120";
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "[x].txt", "-lead.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, {"-lead.txt", "[x].txt"});
}

// A file that cannot be read for its date gives 0, which equals none of the years the tests
// expect, so a missing archive shows up as a failed comparison.
std::time_t ModificationTime(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// Same Date keeps the archive's date; Date Of Latest File gives it its
// newest member's.
TEST_F(ZipFamilyTest, ArchiveDateFollowsTheDateOption) {
    WriteFile(Source + "/plain.txt", "2003\n", StartOf(2003));
    WriteFile(Source + "/[x].txt", "2002\n", StartOf(2002));
    // The archive is made just now from files of 2003 and 2002, so a date of 2003 can only come
    // from its newest member.
    Zip.Date[1] = false;
    Zip.Date[2] = true;
    EXPECT_EQ(Compress(SelectionOf({"plain.txt", "[x].txt"})).Statuses, std::vector<int>{0});
    EXPECT_EQ(ModificationTime(Archive), StartOf(2003));

    // Writing the same bytes back changes nothing but the date, now 2001. The next run adds a file
    // much newer than that, and the date must still be 2001 afterwards.
    WriteFile(Archive, ReadFile(Archive).value_or(""), StartOf(2001));
    Zip.Date[2] = false;
    Zip.Date[0] = true;
    EXPECT_EQ(Compress(SelectionOf({"with blank.txt"})).Statuses, std::vector<int>{0});
    EXPECT_EQ(ModificationTime(Archive), StartOf(2001));
    ExpectMembers(Archive, {"[x].txt", "plain.txt", "with blank.txt"});
}

// The password goes from the prompt to the session's environment, never into
// the command file, and the archive cannot be read without it.
TEST_F(ZipFamilyTest, PasswordProtectsTheArchive) {
    // The password holds a blank, both kinds of quotes and a dollar sign, so any step that lets a
    // shell split or expand it would produce a different one, and the last check below would fail.
    const std::string password = "pa ss'w$rd\"";
    Zip.CompPassword = true;
    Session.User.InputAnswers = {password};
    const TSessionRun run = Compress(SelectionOf({"plain.txt", "$HOME.txt"}));
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // Only the first part is searched for, since quoting could change how the rest is written.
    EXPECT_EQ(run.CommandFile.find("pa ss"), std::string::npos) << run.CommandFile;
    EXPECT_EQ(run.Output.find("pa ss"), std::string::npos);
    // The names can be listed without the password, because this encryption covers the members'
    // data and not the directory.
    ExpectMembers(Archive, {"$HOME.txt", "plain.txt"});
    EXPECT_NE(RunProgram({"unzip", "-tq", Archive}, Out).Status, 0);
    EXPECT_NE(RunProgram({"unzip", "-tq", "-P", "wrong", Archive}, Out).Status, 0);
    EXPECT_EQ(RunProgram({"unzip", "-tq", "-P", password, Archive}, Out).Status, 0);
}

TEST_F(ZipFamilyTest, WorkFolderIsUsed) {
    const std::string work = Session.Folder.File("work dir");
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    Zip.WorkDir.Text = work;
    const TSessionRun run = Compress(Everything());
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectMembers(Archive, MembersWithPaths);

    // zip builds the archive in the work folder: without one nothing is made.
    Zip.WorkDir.Text = Session.Folder.File("no such folder");
    const TSessionRun failed = Compress(SelectionOf({"plain.txt"}));
    ASSERT_EQ(failed.Statuses.size(), 1u) << failed.Output;
    EXPECT_NE(failed.Statuses[0], 0);
    // The failed run must leave the earlier archive as it was, with all its members.
    ExpectMembers(Archive, MembersWithPaths);
}

TEST_F(ZipFamilyTest, ExtractsSelectedMembersWithSubfolders) {
    MakeArchive();
    const TSelection selection =
        SelectionOf({"[x].txt", "-lead.txt", "\xC3\xBCn\xC3\xAF.txt", "dir [1]/"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // Selecting "dir [1]/" brings everything below it, the subfolder included. Only files are
    // listed here, so the folders do not appear by themselves.
    const TNames expected{"-lead.txt", "[x].txt", "dir [1]/deep/d.txt", "dir [1]/in $x.txt",
                          "\xC3\xBCn\xC3\xAF.txt"};
    EXPECT_EQ(FilesUnder(Out), expected);
    ExpectSourceContents(Out, expected);
}

TEST_F(ZipFamilyTest, ExtractsTheWholeArchiveWithoutSubfolders) {
    MakeArchive();
    Zip.CreateSubdirectories = false;
    const TSessionRun run = Extract(nullptr);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    TNames expected = TopFiles;
    // Without subfolders both nested files land directly in Out, by their last name part: "dir
    // [1]/deep/d.txt" becomes "d.txt".
    expected.insert(expected.end(), {"in $x.txt", "d.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesUnder(Out), expected);
}

TEST_F(ZipFamilyTest, OverwritesWithoutAsking) {
    MakeArchive();
    WriteFile(Out + "/quo'te\"s.txt", "mine\n");
    Zip.OverwriteExisting = true;
    const TSelection selection = SelectionOf({"quo'te\"s.txt"});
    // No answers are given, so a question about replacing the file would find nobody to reply; the
    // run has to end by itself.
    const TSessionRun run = Extract(&selection);
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    ExpectSourceContents(Out, {"quo'te\"s.txt"});
}

// Only newer files: a newer copy on disk stays, an older one is replaced
// once the user agrees in the terminal, a missing one is made.
TEST_F(ZipFamilyTest, ExtractsOnlyNewerFiles) {
    MakeArchive();
    // An hour ahead of the clock is later than any file SetUp has just written, so the member is
    // the older one however fast the test runs.
    WriteFile(Out + "/plain.txt", "newer\n", std::time(nullptr) + 3600);
    WriteFile(Out + "/with blank.txt", "older\n", StartOf(2000));
    Zip.UncompType[0] = false;
    Zip.UncompType[1] = true;
    const TSelection selection = SelectionOf({"plain.txt", "with blank.txt", "$HOME.txt"});
    const TSessionRun run = Extract(&selection, {{"replace with blank.txt?", "y\n"}});
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(ReadFile(Out + "/plain.txt"), "newer\n");
    ExpectSourceContents(Out, {"with blank.txt", "$HOME.txt"});
}

// Showing members on the screen writes no file: the view line and an
// extraction to the screen.
TEST_F(ZipFamilyTest, ShowsMembersOnTheScreen) {
    MakeArchive();
    const TSelection selection = SelectionOf({"plain.txt", "\xC3\xBCn\xC3\xAF.txt"});
    Session.StartScript();
    Session.Add(Zip.ViewFilesCommand(Session.Script, Archive,
                                     TListRequest{IncludeListName(1), &selection}));
    // The view command has already been added, so this switch to the screen affects only the
    // extraction that follows.
    Zip.extract[0] = false;
    Zip.extract[1] = true;
    Session.Add(Zip.UncompressCommand(Session.Script, Archive, TListRequest{IncludeListName(1)}));
    const TSessionRun run = Session.Run(Out, {}, TallScreen);
    EXPECT_EQ(run.Statuses, (std::vector<int>{0, 0})) << run.Output;
    for (const std::string& name :
         {std::string("plain.txt"), std::string("\xC3\xBCn\xC3\xAF.txt")}) {
        // The terminal turns each line feed into a carriage return and a line feed, so the text is
        // looked for with both.
        const std::string line = "content of " + name + "\r\n";
        std::size_t count = 0;
        for (std::size_t at = run.Output.find(line); at != std::string::npos;
             at = run.Output.find(line, at + 1)) {
            ++count;
        }
        // The count runs over the output of both commands together.
        EXPECT_EQ(count, 40u) << name;
    }
    EXPECT_TRUE(FilesUnder(Out).empty());
}

TEST_F(ZipFamilyTest, ExtractsWithAPassword) {
    const std::string password = "se cr'et";
    // Inside single quotes the shell needs '\'' for one quote, so zip receives se cr'et, the same
    // text as the prompt is given below.
    MakeArchive("-P '" + std::string("se cr'\\''et") + "'");
    // Makes sure the archive really is encrypted; otherwise the extraction would succeed without
    // the password being used.
    ASSERT_NE(RunProgram({"unzip", "-tq", Archive}, Out).Status, 0);
    Zip.UncompPassword = true;
    Session.User.InputAnswers = {password};
    const TSelection selection = SelectionOf({"dir [1]/"});
    const TSessionRun run = Extract(&selection);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(run.CommandFile.find("cr'et"), std::string::npos);
    ExpectSourceContents(Out, FolderFiles);
}

// The archive's members in listing after listing, each as its line asks.
class ZipListingTest : public ZipFamilyTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it makes the Archives folder this one writes into.
        ZipFamilyTest::SetUp();
        // Each order below is a different one of the members.
        struct {
            const char* Name;
            std::string Content;
            int Year;
        } const members[] = {{"d d.c", std::string(2500, 'q') + Random(2500), 1995},
                             {"A.b", Random(20000), 2005},
                             {"C.a", std::string(1000, '\0'), 2010},
                             {"B.d", std::string(100, 'a'), 2000}};
        std::string names;
        for (const auto& member : members) {
            WriteFile(Archives + "/" + member.Name, member.Content, StartOf(member.Year));
            names += std::string(member.Name) + "\n";
        }
        WriteFile(Archives + "/names", names);
        // zip stores the names in the order of the list, which is what the Original order shows.
        // zipnote -w then reads the comment for A.b in its own format: a line with @ and the name,
        // the text, and a closing @ line.
        const TProgramRun made =
            RunProgram({"sh", "-c",
                        "zip -q -nw A.ZIP -@ < names && printf '@ A.b\\nthe a file\\n@ (comment "
                        "above this line)\\n' | zipnote -w A.ZIP"},
                       Archives);
        ASSERT_EQ(made.Status, 0) << made.Output;
    }

    // A fixed seed gives the same bytes in each run, so the percentages stay the same too. The
    // state wraps around as unsigned arithmetic does, and the byte is taken from bit 16 upwards
    // because the low bits of such a generator repeat quickly.
    static std::string Random(std::size_t size) {
        std::string bytes(size, '\0');
        unsigned state = 12345;
        for (char& byte : bytes) {
            state = state * 1103515245 + 12345;
            byte = static_cast<char>(state >> 16);
        }
        return bytes;
    }

    // The member names of each listing in the output, in order. A listing
    // goes through the pager, whose set-up sequences may come first on its
    // first line.
    static std::vector<TNames> Listings(const std::string& output) {
        // Matches a column of eight hex digits, two blanks and the rest of the line as the name,
        // so names with blanks such as "d d.c" stay whole. getline removes the line feed but
        // leaves the carriage return, which the pattern takes off.
        static const std::regex member(R"( [0-9a-f]{8}  (.*)\r$)");
        std::vector<TNames> listings;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            // The word is looked for anywhere in the line, as pager sequences may stand before it.
            // It opens a new listing, and names seen before the first one are ignored.
            if (line.find("Archive:") != std::string::npos) {
                listings.emplace_back();
            } else if (!listings.empty() && std::regex_search(line, match, member)) {
                listings.back().push_back(match[1].str());
            }
        }
        return listings;
    }
};

TEST_F(ZipListingTest, ListsInEachSortOrder) {
    // View: comments, reverse, then Date, Extension, Name, Original, Percent, Size.
    const std::vector<std::pair<std::vector<int>, TNames>> views{
        {{5}, {"d d.c", "A.b", "C.a", "B.d"}},    {{2}, {"d d.c", "B.d", "A.b", "C.a"}},
        {{3}, {"C.a", "A.b", "d d.c", "B.d"}},    {{4}, {"A.b", "B.d", "C.a", "d d.c"}},
        {{6}, {"A.b", "d d.c", "B.d", "C.a"}},    {{7}, {"B.d", "C.a", "d d.c", "A.b"}},
        {{1, 4}, {"d d.c", "C.a", "B.d", "A.b"}}, {{0, 5}, {"d d.c", "A.b", "C.a", "B.d"}}};
    Session.StartScript();
    for (const auto& [flags, names] : views) {
        // The flags are cleared for each view, or those of the one before would still be on.
        std::fill(std::begin(Zip.View), std::end(Zip.View), false);
        for (int flag : flags) {
            Zip.View[flag] = true;
        }
        Session.Add(Zip.ListCommand(Session.Script, "A.ZIP"));
    }
    const TSessionRun run = Session.Run(Archives, {}, TallScreen);
    EXPECT_EQ(run.Statuses, std::vector<int>(views.size(), 0)) << run.Output;
    const std::vector<TNames> listings = Listings(run.Output);
    // The count must be right before the loop uses the same index in both lists.
    ASSERT_EQ(listings.size(), views.size()) << run.Output;
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(listings[i], views[i].second) << "listing " << i;
    }
    // Only the listing with comments shows the comment.
    EXPECT_EQ(run.Output.find("the a file"), run.Output.rfind("the a file"));
    EXPECT_GT(run.Output.find("the a file"), run.Output.rfind("Archive:"));
}

TEST_F(ZipFamilyTest, TestTellsAGoodFromADamagedArchive) {
    // Stored, so that a member's bytes can be found and changed.
    MakeArchive("-0");
    const std::string damaged = Archives + "/damaged.zip";
    std::string bytes = ReadFile(Archive).value_or("");
    const std::size_t data = bytes.find("content of plain.txt");
    ASSERT_NE(data, std::string::npos);
    // Offset 3 is the t of "content", which becomes T. The size stays the same, so only the
    // member's checksum can give the damage away.
    bytes[data + 3] ^= 0x20;
    WriteFile(damaged, bytes);
    Session.StartScript();
    Session.Add(Zip.TestCommand(Session.Script, Archive));
    Session.Add(Zip.TestCommand(Session.Script, damaged));
    const TSessionRun run = Session.Run(Archives);
    ASSERT_EQ(run.Statuses.size(), 2u) << run.Output;
    EXPECT_EQ(run.Statuses[0], 0);
    EXPECT_NE(run.Statuses[1], 0);
}

// The members' comments are asked for in the terminal, Enter keeping a
// comment there is; then zip asks for the archive's.
TEST_F(ZipFamilyTest, CommentsTheArchiveAndItsMembers) {
    // One member starts without a comment and one with "kept", so that both forms of the prompt
    // turn up.
    const TProgramRun made =
        RunProgram({"sh", "-c",
                    "zip -q -nw '" + Archive +
                        "' plain.txt '[x].txt' && printf '@ [x].txt\\nkept\\n@ "
                        "(comment above this line)\\n' | zipnote -w '" +
                        Archive + "'"},
                   Source);
    ASSERT_EQ(made.Status, 0) << made.Output;
    Session.StartScript();
    Session.Add(Zip.CommentCommand(Session.Script, Archive));
    // The empty answer for "[x].txt" must leave "kept" in place. The line with a single dot ends
    // the archive's comment and is not part of it.
    const TSessionRun run = Session.Run(Out, {{"Comment for plain.txt", "a plain $comment\n"},
                                              {"Comment for [x].txt [kept]", "\n"},
                                              {"end with .", "archive note\n.\n"}});
    ASSERT_TRUE(run.Ended) << run.Output;
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // The dollar sign comes back unchanged, so the comment typed was not expanded by a shell on
    // its way.
    EXPECT_EQ(RunProgram({"zipnote", Archive}, Out).Output,
              "@ plain.txt\na plain $comment\n@ (comment above this line)\n"
              "@ [x].txt\nkept\n@ (comment above this line)\n"
              "@ (zip file comment below this line)\narchive note\n");
}

TEST_F(ZipFamilyTest, DeletesMembers) {
    MakeArchive();
    const TSelection selection =
        SelectionOf({"[x].txt", "-lead.txt", "quo'te\"s.txt", "\xC3\xBCn\xC3\xAF.txt", "dir [1]/"});
    Session.StartScript();
    Session.Add(Zip.DeleteCommand(Session.Script, Archive, {IncludeListName(1), &selection}));
    const TSessionRun run = Session.Run(Archives);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // Of the eleven members four go by name and four with "dir [1]/": the folder, its subfolder
    // and a file in each. These three are left.
    ExpectMembers(Archive, {"$HOME.txt", "plain.txt", "with blank.txt"});
}

TEST_F(ZipFamilyTest, FixesADamagedArchiveIntoPkFixed) {
    MakeArchive();
    const std::string bytes = ReadFile(Archive).value_or("");
    // The record that closes a ZIP file is at least 22 bytes long, so cutting 10 damages only that
    // record. The members' own headers and data stay whole, and all of them can be recovered.
    WriteFile(Archive, bytes.substr(0, bytes.size() - 10));
    ASSERT_NE(RunProgram({"unzip", "-tq", Archive}, Out).Status, 0);
    Session.StartScript();
    Session.Add(Zip.FixCommand(Session.Script, Archive));
    const TSessionRun run = Session.Run(Out);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // The repaired copy appears beside the damaged archive, although the session runs in Out.
    const std::string fixed = Archives + "/PKFIXED.ZIP";
    ExpectMembers(fixed, MembersWithPaths);
    EXPECT_EQ(RunProgram({"unzip", "-tq", fixed}, Out).Status, 0);
}

TEST_F(ZipFamilyTest, SelfExtractingProgramExtractsWhenRun) {
    MakeArchive();
    Session.StartScript();
    Session.Add(Zip.SelfExtractCommand(Session.Script, Archive));
    const TSessionRun run = Session.Run(Archives);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    // The program has the archive's name without the extension and stands in the folder the
    // session ran in.
    const std::string program = Archives + "/A";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0);
    // The program can still be read as an archive, because ZIP readers look for the directory from
    // the end of the file and accept other data in front.
    ExpectMembers(program, MembersWithPaths);
    // It is started directly, with Out as its current folder, and extracts there, subfolders
    // included.
    const TProgramRun extracted = RunProgram({program}, Out);
    EXPECT_EQ(extracted.Status, 0) << extracted.Output;
    EXPECT_EQ(FilesUnder(Out), AllFiles());
    ExpectSourceContents(Out, AllFiles());
}

} // namespace
} // namespace kestra
