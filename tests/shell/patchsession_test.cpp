/*
 * Checks that PatchSessionFile makes the Exec of a folder's vantor.desktop name the vantor beside
 * it and changes nothing else. The tests make a subfolder in the fixture's temporary folder, write
 * a session file there where the case needs one, run the function and compare the whole content,
 * so a stray edit anywhere fails. The quoting cases reuse the same fixture through inheritance and
 * differ only in the folder's name.
 */
#include "shell/session.h"

#include "support/files.h"
#include "support/tempfolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace kestra {
namespace {

using test::ReadFile;
using test::WriteFile;

class PatchSessionFileTest : public testing::Test {
protected:
    // Returns the path without a trailing slash, so callers append "/vantor.desktop" themselves.
    std::string Folder(const std::string& name) {
        const std::string folder = Temporary.File(name);
        std::filesystem::create_directories(folder);
        return folder;
    }

    test::TTempFolder Temporary;
};

TEST_F(PatchSessionFileTest, RewritesOnlyTheExecLineOfTheEntryGroup) {
    const std::string folder = Folder("kestra");
    // The mixed CRLF and LF ends, the second Exec, the Exec of another group and the missing final
    // line end must all survive the rewrite.
    const std::string before = "# shipped\r\n"
                               "[Desktop Entry]\r\n"
                               "Type=Application\r\n"
                               "Name=Kestra Shell\r\n"
                               "Exec=/old/place/vantor\r\n"
                               "Exec=/second/one\r\n"
                               "Terminal=true\r\n"
                               "\r\n"
                               "[Desktop Action other]\n"
                               "Exec=/not/this/one\n"
                               "Name=no line end";
    ASSERT_TRUE(WriteFile(folder + "/vantor.desktop", before));

    PatchSessionFile(folder);

    std::string expected = before;
    // 17 is the length of "/old/place/vantor"; find stops at its first occurrence, so the expected
    // text keeps "/second/one".
    expected.replace(expected.find("/old/place/vantor"), 17, folder + "/vantor");
    EXPECT_EQ(ReadFile(folder + "/vantor.desktop"), expected);
}

TEST_F(PatchSessionFileTest, AMissingFileStaysMissing) {
    const std::string folder = Folder("empty");
    PatchSessionFile(folder);
    EXPECT_FALSE(test::Exists(folder + "/vantor.desktop"));
}

// Without an Exec, or with one that names the runner beside the file (the
// shipped relative one, or the same path written out), the file is not
// written: its modification time stays.
TEST_F(PatchSessionFileTest, AFileThatNeedsNoChangeIsNotWritten) {
    const std::string folder = Folder("kept");
    for (const std::string& before :
         {std::string("[Desktop Entry]\nName=Kestra Shell\n[Other]\nExec=/x\n"),
          std::string("[Desktop Entry]\nExec=vantor\nTerminal=true\n"),
          "[Desktop Entry]\nExec=" + folder + "/vantor\n"}) {
        const std::string file = folder + "/vantor.desktop";
        ASSERT_TRUE(WriteFile(file, before));
        // An hour back, so that a rewrite would give a clearly different time even where file
        // times are coarse; comparing the content alone would miss a rewrite with the same bytes.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(file, old);
        PatchSessionFile(folder);
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(std::filesystem::last_write_time(file), old) << before;
    }
}

// Folder names that the desktop entry's Exec quoting must protect; BASE
// stands for the test's own temporary folder, which holds no such character.
struct TQuotingCase {
    std::string FolderName;
    std::string ExpectedExec;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TQuotingCase.
void PrintTo(const TQuotingCase& c, std::ostream* out) {
    *out << '"' << c.FolderName << '"';
}

class ExecQuotingTest : public PatchSessionFileTest,
                        public testing::WithParamInterface<TQuotingCase> {};

TEST_P(ExecQuotingTest, QuotesThePathAsDesktopEntriesDo) {
    const std::string folder = Folder(GetParam().FolderName);
    ASSERT_TRUE(WriteFile(folder + "/vantor.desktop", "[Desktop Entry]\nExec=/old/vantor\n"));

    PatchSessionFile(folder);

    std::string expected = GetParam().ExpectedExec;
    // The temporary path is known only once the fixture exists, after the parameters were written
    // down, so it is filled in here.
    expected.replace(expected.find("BASE"), 4, Temporary.Path);
    EXPECT_EQ(ReadFile(folder + "/vantor.desktop"), "[Desktop Entry]\nExec=" + expected + "\n");
}

// Two layers of escaping add up: quoting turns a$b into a\$b, and the escaping of string values
// doubles that backslash, so the file holds a\\$b. One backslash in a name thus becomes four. A
// percent sign is doubled but needs no quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecQuotingTest,
    testing::Values(TQuotingCase{"plain-dir_1.0", "BASE/plain-dir_1.0/vantor"},
                    TQuotingCase{"my kestra", "\"BASE/my kestra/vantor\""},
                    TQuotingCase{"a$b", "\"BASE/a\\\\$b/vantor\""},
                    TQuotingCase{"say \"hi\"", "\"BASE/say \\\\\"hi\\\\\"/vantor\""},
                    TQuotingCase{"back\\slash", "\"BASE/back\\\\\\\\slash/vantor\""},
                    TQuotingCase{"50%", "BASE/50%%/vantor"},
                    TQuotingCase{"tab\there", "\"BASE/tab\\there/vantor\""}));

} // namespace
} // namespace kestra
