// Archive View of a member longer than a screen, and of an archive of many
// members listed from its folder, in a real terminal window on a private X
// server, with the session's defaults (no pause): the window stays with the
// first page until the user leaves the pager, where it would otherwise close
// as soon as the text had run past.

#include "operations/archiveview.h"
#include "operationsession.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xdisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace kestra {
namespace {

using namespace std::chrono_literals;
using test::Line;

constexpr const char* Title = "^Kestra Shell$";

class MemberViewInATerminal : public test::OperationSession {
protected:
    void SetUp() override {
        // The pager is the point here, not the choice of terminal, which the
        // shell's tests try on each desktop's own with its D-Bus.
        ShellTerminal = "xterm";
        std::string error;
        ASSERT_TRUE(Display.Start(error)) << error;
        std::filesystem::create_directories(Members);
        std::string text;
        for (int i = 1; i <= 300; ++i) {
            text += "line " + std::to_string(i) + "\n";
        }
        ASSERT_TRUE(test::WriteFile(Members + "/long.txt", text));
        // Enough members that their listing runs past a screen too.
        for (int i = 1; i <= 80; ++i) {
            ASSERT_TRUE(test::WriteFile(Members + "/m" + std::to_string(i), "m"));
        }
    }

    // Archive View of source in the terminal, with a user who looks after
    // a while and then leaves the pager with "q".
    void ExpectPaged(const TPaneState& source) {
        bool stayed = false;
        bool left = false;
        std::thread user([&] {
            std::vector<std::string> windows;
            if (!test::WaitUntil([&] { return !(windows = Display.WindowsNamed(Title)).empty(); },
                                 20s)) {
                return;
            }
            std::this_thread::sleep_for(1500ms);
            stayed = !Display.WindowsNamed(Title).empty();
            left = test::WaitUntil(
                [&] {
                    Display.PressKey(windows.front(), "q");
                    return test::WaitUntil([&] { return Display.WindowsNamed(Title).empty(); }, 1s);
                },
                20s);
            if (!left) {
                Display.KillServer(); // the session then ends, and the test fails
            }
        });
        const TOperationResult result = ArchiveView(Context(source));
        user.join();
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        EXPECT_TRUE(stayed) << "the window closed before the text was read";
        EXPECT_TRUE(left);
    }

    const std::string Members = Folder.File("members");
    test::TXDisplay Display;
};

TEST_F(MemberViewInATerminal, StaysUntilTheUserLeavesThePager) {
    const struct {
        const char* Archive;
        TArchiverId Id;
        std::vector<std::string> Pack;
    } cases[] = {
        {"view.zip", TArchiverId::Zip, {"zip", "-q"}},
        {"view.lzh", TArchiverId::Lzh, {"lha", "a"}},
        {"view.zoo", TArchiverId::Zoo, {KESTRA_PROGRAM_DIR "/tools/zoo", "aP:"}},
        {"view.pak", TArchiverId::Pak, {"arc", "a"}},
        {"view.arj", TArchiverId::Arj, {"arj", "a", "-y"}},
    };
    for (const auto& c : cases) {
        const std::string archive = PaneFolder + "/" + c.Archive;
        std::vector<std::string> pack = c.Pack;
        pack.push_back(archive);
        for (const std::string& name : test::Names(Members)) {
            pack.push_back(name);
        }
        const test::TProgramRun packed = test::RunProgram(pack, Members);
        ASSERT_EQ(packed.Status, 0) << packed.Output;
        const TPaneState views[] = {
            {PaneFolder, c.Id, archive, {Line("long.txt")}, {}},        // a member
            {PaneFolder, TArchiverId::None, "", {Line(c.Archive)}, {}}, // the archive's listing
        };
        for (const TPaneState& view : views) {
            SCOPED_TRACE(std::string(c.Archive) +
                         (view.ArchiveId != TArchiverId::None ? " member" : " listing"));
            ExpectPaged(view);
        }
    }
}

} // namespace
} // namespace kestra
