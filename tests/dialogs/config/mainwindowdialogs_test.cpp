// The configuration dialogs as the main window runs them: Path Setup with
// the session file behind it and at the first run, Shell Configuration with
// Save Options, and the choices of New Archive and Convert that last for the
// run. The window's own user interface shows real message boxes.

#include "programfolder.h"
#include "support/scripteddialog.h"
#include "support/tempfolder.h"

#include "app/mainwindow.h"
#include "operations/commandids.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace kestra::test {
namespace {

// Exec names the runner without a folder. WithExec looks for exactly this text, so the two must
// change together.
const std::string SessionFile = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Kestra Shell\n"
                                "Exec=vantor\n"
                                "Terminal=true\n";

// The stream is a temporary that closes at the end of the statement, so the content is on disk
// before the next line runs. An existing file is replaced.
void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A program folder past its first run, with an editor that is sure to exist.
class MainWindowDialogs : public testing::Test {
protected:
    MainWindowDialogs() {
        MakeProgramFolder(Kestra);
        // Written apart from MakeProgramFolder, which leaves the session file out; one test below
        // depends on a folder without it.
        Write(Kestra + "/vantor.desktop", SessionFile);
        WritePrivateProfileString("Kestra", "EditorName", "true", Ini);
        // An empty version is what makes Path Setup open by itself, and that would get in the way
        // of the dialogs the tests open.
        WritePrivateProfileString("Kestra", "Version", "2.0", Ini);
    }

    // A test that wants other settings must write them to Ini before calling this. Two windows
    // made one after the other share nothing but the files in Folder.
    std::unique_ptr<TMainWindow> MakeWindow() {
        auto window = std::make_unique<TMainWindow>(TStartup{Ini, Kestra, Folder.Path},
                                                    QStringLiteral("Kestra 2.0"));
        window->SetupWindow();
        return window;
    }

    // Must stay first: the two paths below are made from it when the fixture is constructed.
    TTempFolder Folder;
    std::string Kestra = Folder.File("kestra");
    std::string Ini = Folder.File("kestra.ini");
};

TOperationContext Context(TMainWindow& window) {
    return window.OperationContext(*window.ActivePane());
}

// Replaces the whole text at once, without key strokes. A missing field is passed over here and
// shows up in what the test expects afterwards.
void Enter(QDialog& dialog, int id, const std::string& text) {
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->setText(QString::fromStdString(text));
    }
}

std::string WithExec(const std::string& runner) {
    std::string file = SessionFile;
    // 11 is the length of "Exec=vantor", so the runner "/a/vantor" gives the line
    // "Exec=/a/vantor". If the text were not found, replace would throw.
    file.replace(file.find("Exec=vantor"), 11, "Exec=" + runner);
    return file;
}

// A folder copied from one whose session file names its runner in full
// still names the old runner: Path Setup points it at its own.
TEST_F(MainWindowDialogs, PathSetupPointsTheSessionFileOfTheNewFolderAtItsRunner) {
    const std::string moved = Folder.File("moved");
    MakeProgramFolder(moved);
    // The new folder's file starts out naming the runner of the old folder, as a plain copy would.
    Write(moved + "/vantor.desktop", WithExec(Kestra + "/vantor"));
    auto window = MakeWindow();

    const TScriptedRun run = WhileDialogRuns([&] { window->Command(CM_PATH_SETUP); },
                                             [&](QDialog& dialog) {
                                                 Enter(dialog, 201, moved);
                                                 Click(dialog, 1);
                                             });
    EXPECT_FALSE(run.StayedOpen);
    EXPECT_TRUE(run.OtherDialogs.empty());
    EXPECT_EQ(window->Settings.ProgramDirectory, moved);
    // The whole file is compared, so nothing but the Exec line may change.
    EXPECT_EQ(ReadWholeFile(moved + "/vantor.desktop"), WithExec(moved + "/vantor"));
    // The folder being left keeps its own file as it was.
    EXPECT_EQ(ReadWholeFile(Kestra + "/vantor.desktop"), SessionFile);
}

TEST_F(MainWindowDialogs, PathSetupWithoutOkLeavesTheSessionFileAlone) {
    auto window = MakeWindow();
    // Both cases use one window, so the second starts from what the first left behind.
    const struct {
        const char* Name;
        std::string MissingProgram; // none: plain Cancel
        std::vector<std::string> Messages;
    } cases[] = {
        {"Cancel", "", {}},
        {"RefusedThenCancelled", "nozip", {"File Path Error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TScriptedRun run = WhileDialogRuns([&] { window->Command(CM_PATH_SETUP); },
                                                 [&](QDialog& dialog) {
                                                     // The slash makes the field differ from the current
                                                     // folder while still naming the same one, so this
                                                     // field passes and a later one is refused.
                                                     Enter(dialog, 201, Kestra + "/");
                                                     if (!c.MissingProgram.empty()) {
                                                         Enter(dialog, 203, c.MissingProgram);
                                                         // OK brings up a real message box. The watcher in
                                                         // WhileDialogRuns closes it and notes its title,
                                                         // which is what Messages is compared with.
                                                         Click(dialog, 1);
                                                     }
                                                 });
        // True in both cases: one script presses nothing, and in the other OK is refused.
        // WhileDialogRuns does the cancelling afterwards.
        EXPECT_TRUE(run.StayedOpen);
        EXPECT_EQ(run.OtherDialogs, c.Messages);
        EXPECT_EQ(ReadWholeFile(Kestra + "/vantor.desktop"), SessionFile);
    }
}

TEST_F(MainWindowDialogs, PathSetupLeavesAMissingSessionFileMissing) {
    const std::string bare = Folder.File("bare");
    // No session file is written into this folder, unlike the fixture's own.
    MakeProgramFolder(bare);
    auto window = MakeWindow();
    const TScriptedRun run = WhileDialogRuns([&] { window->Command(CM_PATH_SETUP); },
                                             [&](QDialog& dialog) {
                                                 Enter(dialog, 201, bare);
                                                 Click(dialog, 1);
                                             });
    EXPECT_FALSE(run.StayedOpen);
    EXPECT_TRUE(run.OtherDialogs.empty());
    // The missing file does not hold the new directory back; it is taken over without a message.
    EXPECT_EQ(window->Settings.ProgramDirectory, bare);
    EXPECT_FALSE(FileExists(bare + "/vantor.desktop"));
}

TEST_F(MainWindowDialogs, OnlyTheFirstRunOpensPathSetupByItself) {
    // The order counts. Only the first pass clears the version, so the second relies on the first
    // window having left the settings marked as run, even though its Path Setup was cancelled.
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "later run");
        if (firstRun) {
            WritePrivateProfileString("Kestra", "Version", "", Ini);
        }
        auto window = MakeWindow();
        std::string caption;
        // Nothing is asked for here. Path Setup has to come from the events pending after
        // SetupWindow, and on a later run the call returns with no dialog opened.
        const TScriptedRun run = WhileDialogRuns([] { QApplication::processEvents(); },
                                                 [&](QDialog& dialog) {
                                                     caption = dialog.windowTitle().toStdString();
                                                     Click(dialog, 2);
                                                 });
        EXPECT_EQ(run.Opened, firstRun);
        if (firstRun) {
            EXPECT_EQ(caption, "Path Setup Configuration");
        }
    }
}

TEST_F(MainWindowDialogs, ShellConfigurationTakesEffectAtOnceAndIsSavedBySaveOptions) {
    {
        // This window is gone at the end of the block, so the next one can learn the option only
        // from the settings file.
        auto window = MakeWindow();
        WhileDialogRuns([&] { window->Command(CM_SHELL_CONFIGURATION); },
                        [](QDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), "Shell Configuration");
                            EXPECT_FALSE(IsChecked(dialog, 101));
                            EXPECT_FALSE(IsChecked(dialog, 102));
                            // The box starts unchecked, so one click turns it on.
                            Click(dialog, 101);
                            Click(dialog, 1);
                        });
        EXPECT_TRUE(window->ShellOptions().HideShell);
        EXPECT_FALSE(window->ShellOptions().PauseBetweenCommands);
        EXPECT_TRUE(window->SessionOptions().HideShell);
        // The default comes back, so OK alone has not written the key; only Save Options does.
        EXPECT_EQ(GetPrivateProfileString("Kestra", "ShellConfig", "unset", 10, Ini), "unset");
        window->Command(CM_SAVE_OPTIONS);
        // HideShell on and PauseBetweenCommands off are stored as "10".
        EXPECT_EQ(GetPrivateProfileString("Kestra", "ShellConfig", "", 3, Ini), "10");
    }
    auto window = MakeWindow();
    WhileDialogRuns([&] { window->Command(CM_SHELL_CONFIGURATION); },
                    [](QDialog& dialog) {
                        EXPECT_TRUE(IsChecked(dialog, 101));
                        EXPECT_FALSE(IsChecked(dialog, 102));
                        // Changed and then cancelled: the settings must still hold what the first
                        // window saved.
                        Click(dialog, 102);
                        Click(dialog, 2);
                    });
    EXPECT_TRUE(window->Settings.HideShell);
    EXPECT_FALSE(window->Settings.PauseBetweenCommands);
}

// What the New Archive dialog showed, and what was done in it.
struct TNewArchiveUse {
    // What the use before left behind, or ZIP for the first one.
    const char* ShownExtension;
    QString Name;              // typed key by key
    std::optional<int> Choose; // a list entry
    QString Extension;         // typed key by key instead, when not empty
    // 1 is OK and 2 is Cancel; after Cancel, Result is empty.
    int Button;
    std::optional<std::string> Result;
};

TEST_F(MainWindowDialogs, NewArchiveStartsEmptyAndKeepsItsExtension) {
    // The uses build on each other. Entry 4 gives "backup.arj", so the second opens on ARJ; its
    // typed "tgzx" is cut to "tgz", which the third shows. The third picks entry 2 but cancels, so
    // the fourth still shows "tgz". Entry 3 then gives "data.pak", and the last use keeps PAK
    // untouched.
    const TNewArchiveUse uses[] = {
        {"ZIP", "backup", 4, "", 1, "backup.arj"},
        // Names as long as a file name allows; at most 3 characters of
        // extension, kept as typed.
        {"ARJ", "archive of 2026", std::nullopt, "tgzx", 1, "archive of 2026.tgz"},
        {"tgz", "ignored", 2, "", 2, std::nullopt},
        {"tgz", "data", 3, "", 1, "data.pak"},
        {"PAK", "x", std::nullopt, "", 1, "x.pak"},
    };
    // One window for all uses, as the remembered extension must last from one dialog to the next.
    auto window = MakeWindow();
    for (const TNewArchiveUse& use : uses) {
        SCOPED_TRACE(use.Name.toStdString());
        std::optional<std::string> result;
        WhileDialogRuns([&] { result = AskNewArchiveName(Context(*window)); },
                        [&](QDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), "New Compression File");
                            EXPECT_EQ(TextOf(dialog, 1001), "");
                            auto* kind = dialog.findChild<QComboBox*>("2001");
                            ASSERT_NE(kind, nullptr);
                            EXPECT_EQ(kind->currentText(), use.ShownExtension);
                            // Still five after "tgz" was typed: a typed extension is shown but
                            // does not join the list.
                            EXPECT_EQ(kind->count(), 5);
                            Type(dialog, 1001, use.Name);
                            if (use.Choose) {
                                kind->setCurrentIndex(*use.Choose);
                            } else if (!use.Extension.isEmpty()) {
                                // Without this the typed characters would be added to the
                                // extension already there.
                                kind->lineEdit()->clear();
                                QTest::keyClicks(kind->lineEdit(), use.Extension);
                            }
                            Click(dialog, use.Button);
                        });
        EXPECT_EQ(result, use.Result);
    }
}

TEST_F(MainWindowDialogs, ConvertKeepsItsChoiceAndNamesTheArchiver) {
    const struct {
        int Click;
        int Button;
        std::optional<TArchiverId> ArchiverId;
    } uses[] = {
        {101, 1, TArchiverId::Arj}, {102, 1, TArchiverId::Lzh}, {103, 1, TArchiverId::Pak},
        {105, 1, TArchiverId::Zoo}, {101, 2, std::nullopt},     {104, 1, TArchiverId::Zip},
    };
    auto window = MakeWindow();
    // The button expected to be checked when the next dialog opens.
    int shown = 104; // ZIP the first time
    for (const auto& use : uses) {
        SCOPED_TRACE(use.Click);
        std::optional<TArchiverId> result;
        WhileDialogRuns([&] { result = AskConvertTarget(Context(*window)); },
                        [&](QDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), "Convert Archive Files");
                            for (int id = 101; id <= 105; ++id) {
                                // Checks all five buttons, so exactly one may be on.
                                EXPECT_EQ(IsChecked(dialog, id), id == shown) << id;
                            }
                            Click(dialog, use.Click);
                            Click(dialog, use.Button);
                        });
        EXPECT_EQ(result, use.ArchiverId);
        // Only OK changes what is remembered. After 105 with OK, the use that picks 101 and
        // cancels leaves 105 for the last dialog to show.
        if (use.Button == 1) {
            shown = use.Click;
        }
    }
}

} // namespace
} // namespace kestra::test
