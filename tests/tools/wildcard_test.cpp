/*
 * Checks that names turned into Info-ZIP patterns select exactly the members meant, first as plain
 * strings and then against the real zip and unzip. The string cases compare the escaped text
 * directly. The other tests share a fixture that packs pairs of look-alike names into all.zip,
 * then pass patterns to unzip as arguments or to zip -d on its input, and compare what was
 * extracted or what is left. The archive is built anew for each test, so deleting from it does not
 * disturb the others.
 */
#include "tools/common/wildcard.h"

#include "platform/files.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <sys/stat.h>

namespace kestra {
namespace {

using test::RunProgram;
using test::TTempFolder;
using test::WriteFile;

struct TEscapeCase {
    const char* Name;
    const char* Pattern;
};

std::ostream& operator<<(std::ostream& out, const TEscapeCase& c) {
    return out << c.Name;
}

class EscapeInfoZipTest : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeInfoZipTest, EscapesWildCharactersAndLeadingDash) {
    EXPECT_EQ(EscapeInfoZipPattern(GetParam().Name), GetParam().Pattern);
}

// Only the opening bracket is escaped, as a closing one means nothing alone, and a dash only in
// first place: "-d" changes but "a-b" does not. Blanks, dollar signs and quotes stay, because this
// escaping is for Info-ZIP's matcher and not for a shell.
INSTANTIATE_TEST_SUITE_P(Names, EscapeInfoZipTest,
                         ::testing::Values(TEscapeCase{"plain.txt", "plain.txt"},
                                           TEscapeCase{"[x]*?.txt", "\\[x]\\*\\?.txt"},
                                           TEscapeCase{"b\\c", "b\\\\c"}, TEscapeCase{"-d", "\\-d"},
                                           TEscapeCase{"a-b", "a-b"},
                                           TEscapeCase{"a b $x 'q'", "a b $x 'q'"}));

// zipinfo -1 prints one bare name a line. Sorting makes the result independent of the order in
// which the members were stored.
std::vector<std::string> MembersOf(const std::string& archive, const std::string& folder) {
    std::istringstream lines(RunProgram({"zipinfo", "-1", archive}, folder).Output);
    std::vector<std::string> members;
    for (std::string line; std::getline(lines, line);) {
        members.push_back(line);
    }
    std::sort(members.begin(), members.end());
    return members;
}

// Each pair: a name, and a name that the name would match as a pattern.
class InfoZipPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"S[1]", "S1"}) {
            ASSERT_EQ(::mkdir(Folder.File(folder).c_str(), 0755), 0);
            WriteFile(Folder.File(std::string(folder) + "/in.txt"), folder);
        }
        for (const std::string& name : FileNames) {
            WriteFile(Folder.File(name), name);
        }
        // Names go to zip through -@, one a line, so "-dash" cannot be read as a switch, and -nw
        // stops zip from treating "[x].txt" as a pattern while the archive is made.
        const auto made = RunProgram({"sh", "-c", "ls -A | zip -q -r -nw all.zip -@"}, Folder.Path);
        ASSERT_EQ(made.Status, 0) << made.Output;
    }

    TTempFolder Folder;
    const std::vector<std::string> FileNames{"[x].txt", "x.txt", "star*.txt", "starA.txt", "q?.txt",
                                             "qa.txt",  "b\\c",  "bc",        "-dash",     "dash"};
};

// unzip, given the escaped names as arguments, extracts exactly those.
TEST_F(InfoZipPatternTest, UnzipExtractsExactlyTheNamedMember) {
    for (const std::string& name : FileNames) {
        const std::string out = Folder.File("out");
        // The folder is emptied before each name, or the members of earlier rounds would be
        // counted too.
        RunProgram({"rm", "-rf", out}, Folder.Path);
        const auto run = RunProgram(
            {"unzip", "-q", "-d", out, "all.zip", InfoZipPattern({TEntryKind::Name, name})},
            Folder.Path);
        EXPECT_EQ(run.Status, 0) << name << ": " << run.Output;
        std::vector<TFileInfo> extracted;
        ASSERT_TRUE(ReadFolder(out, extracted)) << name;
        // The count catches a pattern that matches too much, as a bare "star*.txt" would by taking
        // starA.txt along; the name check catches one that matches only the wrong file, as a bare
        // "[x].txt" would with x.txt.
        ASSERT_EQ(extracted.size(), 1u) << name;
        EXPECT_EQ(extracted[0].Name, name);
    }
}

// zip -d, given the escaped names on its input, deletes exactly those.
TEST_F(InfoZipPatternTest, ZipDeletesExactlyTheNamedMembers) {
    const std::vector<TListEntry> entries{
        {TEntryKind::Name, "[x].txt"}, {TEntryKind::Name, "star*.txt"},
        {TEntryKind::Name, "q?.txt"},  {TEntryKind::Name, "b\\c"},
        {TEntryKind::Name, "-dash"},   {TEntryKind::FolderContents, "S[1]"}};
    std::string input;
    for (const TListEntry& entry : entries) {
        input += InfoZipPattern(entry) + "\n";
    }
    WriteFile(Folder.File("patterns"), input);
    const auto run = RunProgram({"sh", "-c", "zip -q -d all.zip -@ < patterns"}, Folder.Path);
    ASSERT_EQ(run.Status, 0) << run.Output;
    // The archive starts with 14 members: ten files, two folders and a file in each folder. Five
    // names go, and the folder entry takes "S[1]/" and "S[1]/in.txt", which leaves these seven; S1
    // stays although "S[1]" as a pattern would match it.
    const std::vector<std::string> expected{"S1/",    "S1/in.txt", "bc",   "dash",
                                            "qa.txt", "starA.txt", "x.txt"};
    EXPECT_EQ(MembersOf("all.zip", Folder.Path), expected);
}

TEST_F(InfoZipPatternTest, EverythingMatchesEveryMember) {
    const auto run = RunProgram(
        {"unzip", "-q", "-d", "out", "all.zip", InfoZipPattern({TEntryKind::Everything, ""})},
        Folder.Path);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<TFileInfo> extracted;
    ASSERT_TRUE(ReadFolder(Folder.File("out"), extracted));
    // The two extra entries are the folders "S[1]" and "S1", which stand beside the ten files.
    EXPECT_EQ(extracted.size(), FileNames.size() + 2);
}

} // namespace
} // namespace kestra
