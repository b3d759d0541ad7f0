// Double-clicking a file that is no archive: the desktop's application for
// its type, the file itself when it is a program, else the editor. A
// stand-in program records the arguments each one is started with.

#include "panetest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <list>

namespace kestra {
namespace {

using namespace test;

using TArgv = std::vector<std::string>;

// The desktop of these tests knows one application, the recorder, for PDF
// files, and nothing else: its own configuration and data folders, with
// the system's MIME type database.
class Opening : public TWindowTest {
protected:
    void SetUp() override {
        Recorder = MakeRecorder();
        MakeFolder("config");
        MakeFile(Folder.File("config/mimeapps.list"),
                 "[Default Applications]\napplication/pdf=kestra-recorder.desktop\n");
        MakeFolder("data");
        MakeFolder("data/applications");
        MakeFile(Folder.File("data/applications/kestra-recorder.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + Recorder +
                     " --opened %f\n");
        MakeFolder("system");
        ASSERT_EQ(::symlink("/usr/share/mime", Folder.File("system/mime").c_str()), 0);
        MakeFolder("systemconfig");
        Variables.emplace_back("XDG_CONFIG_HOME", Folder.File("config"));
        Variables.emplace_back("XDG_CONFIG_DIRS", Folder.File("systemconfig"));
        Variables.emplace_back("XDG_DATA_HOME", Folder.File("data"));
        Variables.emplace_back("XDG_DATA_DIRS", Folder.File("system"));
        Variables.emplace_back("XDG_CURRENT_DESKTOP", "");
    }

    std::string Recorder;
    std::list<TScopedEnvironment> Variables;
};

TEST_F(Opening, AnAssociationAProgramOrTheEditor) {
    const std::string folder = MakeFolder("files");
    const struct {
        const char* Name;
        std::string Content;
        bool Executable;
        TArgv Recorded;
    } cases[] = {
        {"report.pdf", "%PDF-1.4\n", false, {folder, "--opened", folder + "/report.pdf"}},
        {"tool", "#!/bin/sh\nexec " + Recorder + " --tool \"$@\"\n", true, {folder, "--tool"}},
        {"my notes.txt", "plain words\n", false, {folder, folder + "/my notes.txt"}},
    };
    for (const auto& c : cases) {
        MakeFile(folder + "/" + c.Name, c.Content);
        ASSERT_EQ(::chmod((folder + "/" + c.Name).c_str(), c.Executable ? 0755 : 0644), 0);
    }
    TMainWindow& window = OpenWindow(folder, Folder.Path, {{"EditorName", Recorder}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DoubleClick(*window.LeftPane(), c.Name);
        EXPECT_EQ(WaitForRecord(), c.Recorded);
    }
}

TEST_F(Opening, AnEditorThatCannotBeStartedIsReported) {
    const std::string folder = MakeFolder("files");
    MakeFile(folder + "/notes.txt", "words\n");
    TMainWindow& window = OpenWindow(folder, Folder.Path, {{"EditorName", "/nonexistent/editor"}});
    TMessageBoxes boxes;
    DoubleClick(*window.LeftPane(), "notes.txt");
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].first, "Open error");
    EXPECT_TRUE(boxes.Seen[0].second.startsWith("/nonexistent/editor cannot be started"))
        << boxes.Seen[0].second.toStdString();
}

} // namespace
} // namespace kestra
