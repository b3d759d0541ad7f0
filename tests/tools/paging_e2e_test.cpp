// A member longer than a screen, shown by each kind's view line in a session
// that does not pause: the view stops after the first screen and waits for
// the user, who leaves it with "q", instead of running to its end and
// letting the window close.

#include "drivers/archivertable.h"
#include "shell/commandfile.h"
#include "toolsession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace kestra {
namespace {

using namespace test;

std::string LongText() {
    std::string text;
    for (int i = 1; i <= 200; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %03d\n", i);
        text += line;
    }
    return text;
}

class PagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Work);
        WriteFile(Work + "/long.txt", LongText());
    }

    TToolSession Session;
    TArchiverTable Archivers{Session.Host};
    const std::string Work = Session.Folder.File("work");
};

TEST_F(PagingTest, AViewLongerThanAScreenWaitsForTheUser) {
    const TSelection member = SelectionOf({"long.txt"});
    for (const TArchiverEntry& kind : Archivers.Entries()) {
        if (kind.Kind.Reader == nullptr) {
            continue; // UUE files have no members to view
        }
        SCOPED_TRACE(kind.Kind.Name);
        TCompressionObject& object = *kind.Object;
        const std::string archive = Session.Folder.File("view." + std::string(kind.Kind.Name));
        Session.StartScript();
        Session.Add(
            object.CompressCommand(Session.Script, archive, {IncludeListName(2), &member}, false));
        const TSessionRun packed = Session.Run(Work);
        ASSERT_EQ(packed.Statuses, std::vector<int>{0}) << packed.Output;

        Session.StartScript();
        Session.Add(object.ViewFilesCommand(Session.Script, archive,
                                            TListRequest{IncludeListName(1), &member}));
        const TSessionRun run = Session.Run(Work, {{"line 010", "q"}});
        EXPECT_TRUE(run.Ended) << run.Output;
        EXPECT_NE(run.Output.find("line 002"), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("line 200"), std::string::npos) << run.Output;
    }
}

} // namespace
} // namespace kestra
