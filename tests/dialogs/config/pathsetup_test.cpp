// Path Setup's OK: the fields checked and taken over one by one, each key
// written at once, the first failing field stopping the sequence with the
// fields before it already saved. Real folders, real programs, a real
// settings file and the real archiver table; a scripted user.

#include "dialogrun.h"
#include "programfolder.h"
#include "support/scripteddialog.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include "dialogs/pathsetupdialog.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// The default Key() asks for, so that a key never written can be told from one written with an
// empty value.
constexpr const char* Unset = "<unset>";

// The driver host has to be given a menu, but these tests have no window, so both calls do
// nothing.
class TNoMenu : public TMenuBar {
public:
    void CheckMenuItem(int, bool) override {}
    void EnableMenuItem(int, bool) override {}
};

// A Kestra directory holding kestra and, in its tools folder, every default
// program; a folder on PATH with programs of other names; a settings file
// that does not exist yet and the archiver table that reads it.
class PathSetupTest : public testing::Test {
protected:
    // Target is tied to the fixture's own strings and to Archivers, so what OK takes over can be
    // read from those members after a run.
    PathSetupTest()
        : Kestra(Folder.File("kestra-dir")), Bin(Folder.File("bin")),
          Ini(Folder.File("kestra.ini")), Host{User, Menu, Ini}, Archivers(Host),
          ProgramDirectory(Kestra), WorkDirectory(Folder.Path), EditorName("sh"),
          ScanProgramName("scan"), Target{ProgramDirectory, WorkDirectory, EditorName,
                                          ScanProgramName,  Archivers,     Ini},
          OldPath(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        MakeProgramFolder(Kestra);
        MakeFile(Bin + "/myzip", true);
        MakeFile(Bin + "/myunzip", true);
        MakeFile(Bin + "/notes.txt", false);
        fs::create_directories(Folder.File("elsewhere"));
        // Bin goes in front, so its programs win over others of the same name. The old PATH stays
        // behind it because the default editor, "sh", is found there.
        setenv("PATH", (Bin + ":" + OldPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so tests that run later would otherwise go on searching a
    // folder that has been removed.
    ~PathSetupTest() override { setenv("PATH", OldPath.c_str(), 1); }

    // Runs the dialog with script on it; Accepted tells how it ended.
    TScriptedRun Run(const std::function<void(QDialog&)>& script) {
        // A new dialog is made for each run on the same Target, so a second run in one test opens
        // on what the first took over.
        return WhileDialogRuns(
            [&] { Accepted = TPathSetupDialog(nullptr, User, Target).Execute(); }, script);
    }
    // Fills the fields and presses OK.
    TScriptedRun RunWith(const std::vector<std::pair<int, std::string>>& fields) {
        // Fields not listed keep the values they opened with, and OK checks those as well. That is
        // why the defaults have to be programs that can be found.
        return Run([&](QDialog& dialog) {
            for (const auto& [id, text] : fields) {
                Enter(dialog, id, text);
            }
            Click(dialog, 1);
        });
    }
    static void Enter(QDialog& dialog, int id, const std::string& text) {
        if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
            edit->setText(QString::fromStdString(text));
        }
    }
    // Reads the settings file anew at each call, so it can also be used inside a script to see
    // what has been written so far.
    std::string Key(const char* section, const char* key) const {
        return GetPrivateProfileString(section, key, Unset, 4096, Ini);
    }
    // The current value as the dialog would show it on opening, taken from Target and not from the
    // settings file. The two can differ after a refused OK.
    std::string Shown(int id) { return ReadPathFields(Target).at(id); }
    // The complete list expected in User.Messages: exactly one message, so a second complaint
    // fails the comparison as well.
    std::vector<TShownMessage> FileError(const std::string& path) const {
        return {
            {"File: '" + path + "' does not exist", "File Path Error", TIcon::None, TButtons::Ok}};
    }

    // Members are initialised in the order they stand here, whatever the constructor's list says:
    // the paths need Folder, Host needs User, Menu and Ini, Archivers needs Host, and Target needs
    // nearly all of them.
    TTempFolder Folder;
    std::string Kestra;
    std::string Bin;
    std::string Ini;
    TScriptedUser User;
    TNoMenu Menu;
    TDriverHost Host;
    TArchiverTable Archivers;
    std::string ProgramDirectory;
    std::string WorkDirectory;
    std::string EditorName;
    std::string ScanProgramName;
    TPathSetupTarget Target;
    bool Accepted = false;

private:
    std::string OldPath;
};

TEST_F(PathSetupTest, OpensOnTheCurrentValuesUnderTheirLabels) {
    const std::vector<std::pair<int, std::string>> expected = {{201, "Kestra Directory"},
                                                               {240, "Kestra Temp Directory"},
                                                               {239, "Editor Program"},
                                                               {203, "PKZip Program"},
                                                               {204, "PKUnZip Program"},
                                                               {235, "PKZip Fix Program"},
                                                               {236, "Self Extracting Program"},
                                                               {205, "LHArc Program"},
                                                               {206, "ARJ Program"},
                                                               {209, "PAK Program"},
                                                               {207, "ZOO Program"},
                                                               {237, "UUEncode Program"},
                                                               {238, "UUDecode Program"},
                                                               {202, "Scan Program"}};
    const TScriptedRun run = Run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Path Setup Configuration");
        std::vector<std::pair<int, std::string>> labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // Labels without a field of their own are skipped. The rest are compared as a list, so
            // their order in the dialog counts as well as their text.
            if (label->buddy() != nullptr) {
                labels.emplace_back(label->buddy()->objectName().toInt(),
                                    label->text().toStdString());
            }
        }
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(TextOf(dialog, 201).toStdString(), Kestra);
        EXPECT_EQ(TextOf(dialog, 240).toStdString(), Folder.Path);
        EXPECT_EQ(TextOf(dialog, 239), "sh");
        EXPECT_EQ(TextOf(dialog, 202), "scan");
        EXPECT_EQ(TextOf(dialog, 203), "pkzip");
        EXPECT_EQ(TextOf(dialog, 205), "lha_e");
        // The encoder is UUE's UncompName, the decoder its CompName.
        EXPECT_EQ(TextOf(dialog, 237), "uuencode");
        EXPECT_EQ(TextOf(dialog, 238), "uudecode");
        EXPECT_NE(FindControl<QAbstractButton>(dialog, 998), nullptr);
    });
    // The script presses nothing; WhileDialogRuns rejects the dialog, which has to count as not
    // accepted.
    EXPECT_TRUE(run.StayedOpen);
    EXPECT_FALSE(Accepted);
    // Opening the dialog and leaving it without OK must not even create the settings file.
    EXPECT_FALSE(FileExists(Ini));
}

TEST_F(PathSetupTest, OkWritesEveryKeyUnderItsName) {
    const TScriptedRun run = Run([](QDialog& dialog) { Click(dialog, 1); });
    EXPECT_TRUE(Accepted);
    EXPECT_FALSE(run.StayedOpen);
    // All the defaults pass, so OK has nothing to say.
    EXPECT_TRUE(User.Messages.empty());
    const struct {
        const char* Section;
        const char* Key;
        std::string Value;
    } keys[] = {
        {"Kestra", "QORProgramDirectory", Kestra},
        {"Kestra", "WorkDirectory", Folder.Path},
        {"Kestra", "EditorName", "sh"},
        {"Kestra", "ScanProgramName", "scan"},
        {"PKZIP", "CompName", "pkzip"},
        {"PKZIP", "UncompName", "pkunzip"},
        {"PKZIP", "FixName", "pkzipfix"},
        {"PKZIP", "SelfExtractName", "zip2exe"},
        {"LHARC", "CompName", "lha_e"},
        {"ARJ", "CompName", "arj"},
        {"PAK", "CompName", "pak"},
        {"ZOO", "CompName", "zoo"},
        {"UUE", "UncompName", "uuencode"},
        {"UUE", "CompName", "uudecode"},
    };
    // Nothing was edited, yet every key is expected: OK writes all fields, not just the changed
    // ones.
    for (const auto& key : keys) {
        EXPECT_EQ(Key(key.Section, key.Key), key.Value) << key.Section << " " << key.Key;
    }
    // One program both packs and unpacks: only its CompName is written.
    for (const char* section : {"LHARC", "ARJ", "PAK", "ZOO"}) {
        EXPECT_EQ(Key(section, "UncompName"), Unset) << section;
    }
}

struct TFolderCase {
    const char* Name;
    bool HoldsKestra;
    // Either nothing or "/", to show that a slash at the end changes neither the search nor the
    // message.
    const char* Typed; // after the folder
};

// GoogleTest finds this by its name and prints the case with it in failure messages, in place of
// the raw bytes of the struct.
void PrintTo(const TFolderCase& c, std::ostream* out) {
    *out << c.Name;
}

class KestraDirectory : public PathSetupTest, public testing::WithParamInterface<TFolderCase> {};

TEST_P(KestraDirectory, MustHoldKestra) {
    const TFolderCase& c = GetParam();
    // The folder "elsewhere" exists but is empty, so the refusal comes from the missing kestra and
    // not from a missing folder.
    const std::string folder = c.HoldsKestra ? Kestra : Folder.File("elsewhere");
    const std::string typed = folder + c.Typed;
    const TScriptedRun run = RunWith({{201, typed}});
    EXPECT_EQ(Accepted, c.HoldsKestra);
    EXPECT_EQ(run.StayedOpen, !c.HoldsKestra);
    if (c.HoldsKestra) {
        EXPECT_TRUE(User.Messages.empty());
        // Stored as typed: a slash at the end is kept in the settings file and in the running
        // program.
        EXPECT_EQ(Key("Kestra", "QORProgramDirectory"), typed);
        EXPECT_EQ(ProgramDirectory, typed);
    } else {
        // The program looked for, with one '/' before its name either way.
        EXPECT_EQ(User.Messages, FileError(folder + "/kestra"));
        EXPECT_EQ(ProgramDirectory, Kestra);
        // The Kestra directory is checked first, so a refusal there comes before any write.
        EXPECT_FALSE(FileExists(Ini)) << "the first field wrote nothing";
    }
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Examples, KestraDirectory,
                         testing::Values(TFolderCase{"Holding", true, ""},
                                         TFolderCase{"HoldingWithSlash", true, "/"},
                                         TFolderCase{"Without", false, ""},
                                         TFolderCase{"WithoutWithSlash", false, "/"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TLookupCase {
    const char* Name;
    int Id;
    const char* Section;
    const char* Key;
    std::string Typed; // "BIN/" stands for the folder on PATH
    bool Found;
    std::string Named = {}; // the name in the message, when not Typed
};

void PrintTo(const TLookupCase& c, std::ostream* out) {
    *out << c.Name;
}

class ProgramLookup : public PathSetupTest, public testing::WithParamInterface<TLookupCase> {
protected:
    std::string Typed() const {
        std::string typed = GetParam().Typed;
        // Resolved while the test runs, because the cases are made before any fixture has its
        // folder. Three characters are replaced and the slash stays, so "BIN/myzip" becomes Bin
        // followed by "/myzip".
        if (typed.starts_with("BIN/")) {
            typed.replace(0, 3, Bin);
        }
        return typed;
    }
};

TEST_P(ProgramLookup, TakesANameOnlyWhenItsProgramIsFound) {
    const TLookupCase& c = GetParam();
    // Taken before the run, since a refused archiver name changes what Shown() gives.
    const std::string before = Shown(c.Id);
    const TScriptedRun run = RunWith({{c.Id, Typed()}});
    EXPECT_EQ(Accepted, c.Found);
    if (c.Found) {
        EXPECT_TRUE(User.Messages.empty());
        // As typed: no ".exe" is added on Linux.
        EXPECT_EQ(Key(c.Section, c.Key), Typed());
        // The value in memory and the key in the file must agree once a name has passed.
        EXPECT_EQ(Shown(c.Id), Typed());
    } else {
        EXPECT_TRUE(run.StayedOpen);
        // Named is set only where the message differs from the typed text: a control character
        // appears as '?' in it.
        EXPECT_EQ(User.Messages, FileError(c.Named.empty() ? Typed() : c.Named));
        // A refused name never reaches the settings file, whichever kind of field it came from.
        EXPECT_EQ(Key(c.Section, c.Key), Unset);
        // An archiver's name is in its object already; Kestra's own fields
        // are taken only once they pass.
        const bool archiver = std::string(c.Section) != "Kestra";
        EXPECT_EQ(Shown(c.Id), archiver ? Typed() : before);
    }
}

// myzip lies only in the folder on PATH, and pkzip, pkunzip and scan are in the tools folder. An
// empty name passes for an archiver and for the editor. notes.txt exists but is not executable, so
// it counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Examples, ProgramLookup,
    testing::Values(
        TLookupCase{"OnPath", 203, "PKZIP", "CompName", "myzip", true},
        TLookupCase{"InTheToolsFolder", 203, "PKZIP", "CompName", "pkzip", true},
        TLookupCase{"FullPath", 203, "PKZIP", "CompName", "BIN/myzip", true},
        TLookupCase{"Empty", 203, "PKZIP", "CompName", "", true},
        TLookupCase{"Missing", 203, "PKZIP", "CompName", "nozip", false},
        TLookupCase{"NotAProgram", 203, "PKZIP", "CompName", "BIN/notes.txt", false},
        TLookupCase{"ControlCharacterShownReplaced", 204, "PKZIP", "UncompName", "no\x1b[2Jzip",
                    false, "no?[2Jzip"},
        TLookupCase{"ScanInTheToolsFolder", 202, "Kestra", "ScanProgramName", "scan", true},
        TLookupCase{"ScanMissing", 202, "Kestra", "ScanProgramName", "noscan", false},
        TLookupCase{"EditorOnPath", 239, "Kestra", "EditorName", "myzip", true},
        TLookupCase{"EditorEmpty", 239, "Kestra", "EditorName", "", true},
        // Kestra starts the editor itself: the session's tools are no help.
        TLookupCase{"EditorOnlyInTheToolsFolder", 239, "Kestra", "EditorName", "pkzip", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PathSetupTest, AMissingProgramStopsTheSequenceWithTheFieldsBeforeItWritten) {
    // Needed because the dialog is accepted in the end: the first, refused OK can be seen only
    // from inside the script.
    bool stoppedAtFix = false;
    Run([&](QDialog& dialog) {
        Enter(dialog, 203, "myzip");
        Enter(dialog, 204, "myunzip");
        // The order of these calls does not matter; the dialog has its own. It gets to the fix
        // program after the other two PKZip fields and before Scan, the temp directory and the
        // editor.
        Enter(dialog, 235, "nofix");
        Enter(dialog, 202, "myzip");
        Enter(dialog, 240, Folder.File("work"));
        Click(dialog, 1);
        stoppedAtFix = dialog.isVisible();

        // These checks stand between the two clicks, as the second OK writes the keys expected to
        // be missing here.
        EXPECT_EQ(User.Messages, FileError("nofix"));
        EXPECT_EQ(Key("Kestra", "QORProgramDirectory"), Kestra);
        EXPECT_EQ(Key("PKZIP", "CompName"), "myzip");
        EXPECT_EQ(Key("PKZIP", "UncompName"), "myunzip");
        EXPECT_EQ(Key("PKZIP", "FixName"), Unset);
        // The archiver object already holds the refused name although its key was not written.
        EXPECT_EQ(Archivers.ArchiverById(TArchiverId::Zip)->FixName, "nofix");
        for (const char* later : {"ScanProgramName", "WorkDirectory", "EditorName"}) {
            EXPECT_EQ(Key("Kestra", later), Unset) << later;
        }
        // Both were edited to values that would pass, so only the stop at the fix program keeps
        // them back.
        EXPECT_EQ(ScanProgramName, "scan");
        EXPECT_EQ(WorkDirectory, Folder.Path);

        // Correcting the one field is enough: the next OK goes through the fields again and gets
        // to the end.
        Enter(dialog, 235, "pkzipfix");
        Click(dialog, 1);
    });
    EXPECT_TRUE(stoppedAtFix);
    EXPECT_TRUE(Accepted);
    // Still the one message from the first OK; the second added none.
    EXPECT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(Key("PKZIP", "FixName"), "pkzipfix");
    EXPECT_EQ(Key("Kestra", "ScanProgramName"), "myzip");
    EXPECT_EQ(ScanProgramName, "myzip");
    EXPECT_EQ(WorkDirectory, Folder.File("work"));
}

TEST_F(PathSetupTest, ATempDirectoryThatDoesNotExistIsTaken) {
    // Two of its parent folders are missing as well. The path is neither checked nor reported,
    // unlike the Kestra directory.
    const std::string missing = Folder.File("no/such/folder");
    RunWith({{240, missing}});
    EXPECT_TRUE(Accepted);
    EXPECT_TRUE(User.Messages.empty());
    EXPECT_EQ(Key("Kestra", "WorkDirectory"), missing);
    EXPECT_EQ(WorkDirectory, missing);
}

TEST_F(PathSetupTest, OneNameServesBothProgramsOfTheSingleProgramArchivers) {
    const struct {
        int Id;
        const char* Section;
        TArchiverId ArchiverId;
    } archivers[] = {{205, "LHARC", TArchiverId::Lzh},
                     {206, "ARJ", TArchiverId::Arj},
                     {209, "PAK", TArchiverId::Pak},
                     {207, "ZOO", TArchiverId::Zoo}};
    // The runs share one fixture, so earlier archivers keep "myzip". That does no harm, as each
    // run looks only at its own object and section.
    for (const auto& archiver : archivers) {
        SCOPED_TRACE(archiver.Section);
        RunWith({{archiver.Id, "myzip"}});
        EXPECT_TRUE(Accepted);
        const TCompressionObject* object = Archivers.ArchiverById(archiver.ArchiverId);
        EXPECT_EQ(object->CompName, "myzip");
        EXPECT_EQ(object->UncompName, "myzip");
        EXPECT_EQ(Key(archiver.Section, "CompName"), "myzip");
        // The second name is set in the object but not written, so the file holds one key for both
        // programs.
        EXPECT_EQ(Key(archiver.Section, "UncompName"), Unset);
    }
}

TEST_F(PathSetupTest, UueKeepsItsEncoderAndDecoderApart) {
    // Two different names, so that a mix-up between the fields would show. The encoder's goes to
    // UncompName and the decoder's to CompName.
    RunWith({{237, "myzip"}, {238, "myunzip"}});
    EXPECT_TRUE(Accepted);
    const TCompressionObject* uue = Archivers.ArchiverById(TArchiverId::Uue);
    EXPECT_EQ(uue->UncompName, "myzip");
    EXPECT_EQ(uue->CompName, "myunzip");
    EXPECT_EQ(Key("UUE", "UncompName"), "myzip");
    EXPECT_EQ(Key("UUE", "CompName"), "myunzip");
}

TEST_F(PathSetupTest, AProgramNameHoldsAtMost59Characters) {
    const std::string longest(59, 'z');
    const std::string tooLong(60, 'z');
    // Both programs exist and can be found, so only the length can be the reason for the refusal.
    MakeFile(Bin + "/" + longest, true);
    MakeFile(Bin + "/" + tooLong, true);

    RunWith({{203, longest}});
    EXPECT_TRUE(Accepted);
    EXPECT_EQ(Archivers.ArchiverById(TArchiverId::Zip)->CompName, longest);

    const TScriptedRun run = RunWith({{203, tooLong}});
    EXPECT_FALSE(Accepted);
    EXPECT_TRUE(run.StayedOpen);
    const std::vector<TShownMessage> refusal = {
        {"Program name: '" + tooLong + "' is longer than 59 characters", "File Path Error",
         TIcon::None, TButtons::Ok}};
    // The first run gave no message, so the list holds the refusal alone.
    EXPECT_EQ(User.Messages, refusal);
    // Unlike a name that is not found, a name that is too long does not get into the archiver
    // object; the 59 characters from the first run stay.
    EXPECT_EQ(Archivers.ArchiverById(TArchiverId::Zip)->CompName, longest);
    EXPECT_EQ(Key("PKZIP", "CompName"), longest);
}

TEST_F(PathSetupTest, CancelTakesNothing) {
    const TScriptedRun run = Run([&](QDialog& dialog) {
        // A folder that OK would refuse, next to a program it would accept: Cancel must look at
        // neither.
        Enter(dialog, 201, Folder.File("elsewhere"));
        Enter(dialog, 203, "myzip");
        Enter(dialog, 240, "/");
        Click(dialog, 2);
    });
    // Cancel closes the dialog itself, so WhileDialogRuns has nothing left to reject.
    EXPECT_FALSE(run.StayedOpen);
    EXPECT_FALSE(Accepted);
    EXPECT_FALSE(FileExists(Ini));
    EXPECT_EQ(ProgramDirectory, Kestra);
    EXPECT_EQ(Archivers.ArchiverById(TArchiverId::Zip)->CompName, "pkzip");
    EXPECT_EQ(WorkDirectory, Folder.Path);
}

// Nothing is written and nothing but the archivers' names is taken over;
// the message says why.
TEST_F(PathSetupTest, ASettingsFileThatCannotBeWrittenIsReported) {
    const struct {
        const char* Case;
        // Called inside the loop, so the files of one case are made only when its turn comes. It
        // returns the path to use as settings file.
        std::function<std::string()> Prepare; // the settings file
        std::string Why;
    } cases[] = {
        // No user, not even root, can make a folder under a plain file.
        {"under a plain file",
         [&] {
             MakeFile(Folder.File("plain"), false);
             return Folder.File("plain/kestra.ini");
         },
         "its folder cannot be made (Not a directory)"},
        {"read-only",
         [&] {
             MakeFile(Folder.File("locked.ini"), false);
             // With only the owner's right to read left, the file can be opened for reading but
             // not for writing.
             fs::permissions(Folder.File("locked.ini"), fs::perms::owner_read);
             return Folder.File("locked.ini");
         },
         "the file is read-only"},
        {"a folder in its place",
         [&] {
             fs::create_directories(Folder.File("folder.ini"));
             return Folder.File("folder.ini");
         },
         "the file cannot be read (Is a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The cases share one scripted user, and the comparison below expects the message of this
        // case alone.
        User.Messages.clear();
        // Only the dialog's target is pointed at the new path; the archiver table was built with
        // the usual settings file.
        Target.SettingsFile = c.Prepare();
        // No content when the path cannot be read, as with a folder; the comparison at the end
        // then expects the same again.
        const auto before = ReadWholeFile(Target.SettingsFile);
        // Both values would pass the checks and both differ from the current ones, so a value
        // taken over in spite of the failed write would show.
        const TScriptedRun run = RunWith({{201, Kestra + "/"}, {240, Folder.File("work")}});
        EXPECT_TRUE(run.StayedOpen);
        const std::vector<TShownMessage> refusal = {
            {"The settings could not be written to " + Target.SettingsFile + ": " + c.Why + ".",
             "Path Setup Configuration", TIcon::None, TButtons::Ok}};
        // One message and no more: the sequence stops at the first write that fails and does not
        // complain again for the later fields.
        EXPECT_EQ(User.Messages, refusal);
        // The running program keeps its old directory, so it does not work with a value that the
        // file does not hold.
        EXPECT_EQ(ProgramDirectory, Kestra);
        EXPECT_EQ(WorkDirectory, Folder.Path);
        EXPECT_EQ(ReadWholeFile(Target.SettingsFile), before);
    }
}

} // namespace
} // namespace kestra::test
