// SCAN end to end: the scan line run by vantor in the scan folder, done by
// ClamAV's clamscan with a signature database made from the EICAR test file.

#include "drivers/commandline.h"
#include "shell/commandfile.h"
#include "support/eicar.h"
#include "toolsession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {Infected, Clean, Signatures, Empty}) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        }
        const TEicarDatabase database = MakeEicarDatabase(Signatures);
        ASSERT_TRUE(database.Made) << database.PathOrError;
        // Hidden, so that "every file" is seen to take hidden files too.
        WriteFile(Infected + "/.hidden eicar", EicarTestFile());
        for (const std::string& folder : {Infected, Clean}) {
            WriteFile(folder + "/plain $x.txt", "harmless\n");
        }
    }

    // The scan line as Kestra writes it with the default scanner name.
    TSessionRun Scan(const std::string& folder, const std::string& database) {
        Session.StartScript();
        Session.Script.Lines.push_back(
            FormatCommand("%s %s\n", {QuoteProgram("scan"), QuoteWord("*")}));
        return Session.Run(folder, {}, {"KESTRA_SCAN_DATABASE=" + database});
    }

    TToolSession Session;
    const std::string Infected = Session.Folder.File("qorscan.dir");
    const std::string Clean = Session.Folder.File("clean");
    const std::string Signatures = Session.Folder.File("signatures");
    const std::string Database = Signatures + "/test.hdb";
    const std::string Empty = Session.Folder.File("no signatures");
};

TEST_F(ScanTest, FindsTheTestFile) {
    const TSessionRun run = Scan(Infected, Database);
    EXPECT_EQ(run.Statuses, std::vector<int>{1}) << run.Output;
    EXPECT_NE(run.Output.find(".hidden eicar: "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("scan: FOUND: a virus was found (exit status 1)."),
              std::string::npos);
}

TEST_F(ScanTest, CleanFolderIsClean) {
    const TSessionRun run = Scan(Clean, Database);
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(run.Output.find("FOUND"), std::string::npos);
    EXPECT_NE(run.Output.find("scan: clean: no virus found (exit status 0)."), std::string::npos)
        << run.Output;
}

TEST_F(ScanTest, MissingDatabaseIsExplained) {
    const TSessionRun run = Scan(Clean, Empty);
    EXPECT_EQ(run.Statuses, std::vector<int>{2}) << run.Output;
    EXPECT_NE(run.Output.find("no signature database"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("clamav-freshclam"), std::string::npos);
    EXPECT_NE(run.Output.find("scan: not scanned: the scan failed (exit status 2)."),
              std::string::npos);
}

} // namespace
} // namespace kestra
