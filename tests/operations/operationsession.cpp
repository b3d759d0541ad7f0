/*
 * Builds the setting that tests of file operations run in and takes it down again. The constructor
 * makes the folders and moves the process into one that is not the pane's; the destructor moves it
 * back. Tests make a pane state, which Context joins with the fixture's members into what an
 * operation receives. RunCaught and ExpectStopped both go through Context, the first for a
 * session's output, the second for operations that must end without one.
 */
#include "operationsession.h"

#include "shell/commandfile.h"
#include "support/caughtoutput.h"
#include "support/files.h"

namespace kestra::test {

TListLine Line(const std::string& name) {
    return {name, name, 0, false};
}

// Only the first field carries the backslash: "docs" gives "\docs" and "docs".
TListLine FolderLine(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

namespace {

// Empty settings still give the path, but no file is written there.
std::string SettingsIn(const TTempFolder& folder, const std::string& settings) {
    const std::string file = folder.File("kestra.ini");
    if (!settings.empty()) {
        WriteFile(file, settings);
    }
    return file;
}

} // namespace

OperationSession::OperationSession(const std::string& paneName, const std::string& settings)
    : PaneFolder(Folder.File(paneName)), SettingsFile(SettingsIn(Folder, settings)) {
    std::filesystem::create_directories(PaneFolder);
    std::filesystem::create_directories(Elsewhere);
    std::filesystem::create_directories(WorkFolder);
    Previous = std::filesystem::current_path();
    std::filesystem::current_path(Elsewhere);
}

OperationSession::~OperationSession() {
    // This body runs before the members are destroyed, so the process has left Elsewhere when
    // Folder goes.
    std::filesystem::current_path(Previous);
    DeleteShellFiles();
}

TOperationContext OperationSession::Context(TPaneState source) {
    const TShellOptions noPause{false, false};
    const TSessionOptions session{KESTRA_PROGRAM_DIR, false, ShellTerminal, {}, {}};
    return {std::move(source), {},         Archivers,   User,   noPause, session, "", Runner,
            Choices,           WorkFolder, ScanProgram, ToTrash};
}

TPaneState OperationSession::FolderPane(TSelection lines) const {
    return {PaneFolder, TArchiverId::None, "", std::move(lines), {}};
}

std::string OperationSession::RunCaught(TOperation operation, const TPaneState& source,
                                        TOperationResult& result) {
    const std::string output = Folder.File("output");
    {
        // The block ends the catching before the file is read.
        TCaughtOutput caught(output);
        result = operation(Context(source));
    }
    return ReadFile(output).value_or("");
}

void OperationSession::ExpectStopped(TOperation operation, const TPaneState& source, int beeps) {
    User.Beeps = 0;
    // Compared with the count before the call, so sessions run earlier in the same test do not
    // matter.
    const int runs = Runner.Runs;
    EXPECT_EQ(operation(Context(source)).Code, TOutcome::Cancelled);
    EXPECT_EQ(User.Beeps, beeps);
    EXPECT_EQ(Runner.Runs, runs);
}

void OperationSession::CopyData(const std::string& data, const std::string& name) const {
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/" + data, PaneFolder + "/" + name);
}

} // namespace kestra::test
