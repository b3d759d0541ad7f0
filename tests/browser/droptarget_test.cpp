// The entry that a drop runs: an operation from one pane into the pane that
// owns the icon it was dropped on, which may be the source pane itself. The
// session runs windowless, with the program folder's front-ends.

#include "operations/compress.h"
#include "panetest.h"
#include "support/scripteddialog.h"

#include <QDialog>

namespace kestra {
namespace {

using namespace test;

class DropTarget : public TWindowTest {
protected:
    TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
};

// Packed into the source pane's own folder, whichever pane is active: the
// archive shows there, and the other pane is not read again.
TEST_F(DropTarget, CompressIntoTheSourcePaneItself) {
    const std::string left = MakeFolder("left");
    const std::string right = MakeFolder("right");
    MakeFile(right + "/a.txt", "a");
    TMainWindow& window = OpenWindow(
        left, right, {{"QORProgramDirectory", KESTRA_PROGRAM_DIR}, {"ShellConfig", "00"}});
    Click(*window.RightPane(), "a.txt");
    window.SetActivePane(window.LeftPane());
    MakeFile(left + "/later.txt", "");

    TOperationResult result;
    const TScriptedRun run = WhileDialogRuns(
        [&] { result = window.RunOperation(Compress, *window.RightPane(), *window.RightPane()); },
        [](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "New Compression File");
            Type(dialog, 1001, "same");
            Click(dialog, 1);
        });
    EXPECT_TRUE(run.Opened);
    EXPECT_TRUE(run.OtherDialogs.empty());
    EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
    EXPECT_GE(RowOf(*window.RightPane(), "same.zip"), 0);
    EXPECT_LT(RowOf(*window.LeftPane(), "later.txt"), 0);
}

} // namespace
} // namespace kestra
