#pragma once

// What the tests of the operations that run a session share: the real
// runner, windowless, with vantor and the program folder's front-ends; a
// pane folder; and a current folder elsewhere, since every operation must
// name the folders it works in.

#include "countingrunner.h"
#include "operations/archivechoices.h"
#include "support/environment.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestra::test {

TListLine Line(const std::string& name);
TListLine FolderLine(const std::string& name);

class OperationSession : public testing::Test {
protected:
    // The pane folder's name holds a blank unless told otherwise.
    // settings, when given, is the text of the settings file the archivers
    // read.
    explicit OperationSession(const std::string& paneName = "pane folder",
                              const std::string& settings = "");
    ~OperationSession() override;

    TOperationContext Context(TPaneState source);
    // A pane showing the folder with lines selected.
    TPaneState FolderPane(TSelection lines) const;
    // Runs operation on source with the session's output caught; what the
    // session wrote.
    std::string RunCaught(TOperation operation, const TPaneState& source, TOperationResult& result);
    // Runs operation on source and expects it to stop there, after beeps
    // beeps, without a session.
    void ExpectStopped(TOperation operation, const TPaneState& source, int beeps);
    // Copies a file of the test data into the pane folder under name.
    void CopyData(const std::string& data, const std::string& name) const;

    TTempFolder Folder;
    const std::string PaneFolder;
    const std::string Elsewhere = Folder.File("elsewhere");
    const std::string WorkFolder = Folder.File("work");
    TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
    TScriptedUser User;
    const std::string SettingsFile;
    TDriverHost Host{User, User, SettingsFile};
    TArchiverTable Archivers{Host};
    TCountingRunner Runner;
    TArchiveChoices Choices;
    std::string ScanProgram = "scan";
    bool ToTrash = false;
    std::string ShellTerminal; // empty: the desktop's own, as a user starts without the setting

private:
    std::filesystem::path Previous;
};

} // namespace kestra::test
