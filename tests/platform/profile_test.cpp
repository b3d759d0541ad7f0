/*
 * Checks reading, single-key writing and batched editing of an INI settings file, using real files
 * in scratch folders. GetPrivateProfileString answers with the default when nothing matches,
 * WritePrivateProfileString changes one key, and a TProfileEdit gathers Set calls and touches the
 * file only on Write. Successful writes are mostly compared by the whole file content, so a change
 * to a neighbouring line shows, while failed ones must leave the old content in place. Two tests
 * fork, because a file size limit or a user id changed in the test process itself would last into
 * the tests after it.
 */
#include "platform/profile.h"

#include "support/environment.h"
#include "support/files.h"
#include "support/tempfolder.h"
#include "support/tmpfs.h"

#include "platform/files.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra {
namespace {

using test::ModeOf;
using test::ReadFile;
using test::TTempFolder;
using test::WriteFile;

// Counts what lies directly in the folder, hidden names included, so a leftover temporary file
// shows whatever it is called. Subfolders count as one entry and are not entered.
std::size_t CountEntries(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// --- Reading --------------------------------------------------------------

const char* const SettingsText = "; Kestra settings\r\n"
                                 "[Kestra]\r\n"
                                 "  EditorName =  vi -n  \r\n"
                                 "WorkDirectory=/tmp/work\r\n"
                                 "Empty=\r\n"
                                 "Name=a\xC3\xA9z\r\n"
                                 "\r\n"
                                 "[ PKZIP ]\n"
                                 "; Options=1111\n"
                                 "Options=0101\n"
                                 "[pkzip]\n"
                                 "Options=9999\n"
                                 "Extra=second section\n"
                                 "[Other]\n"
                                 "Key=last line without end";

struct TReadCase {
    const char* Section;
    const char* Key;
    const char* Default;
    // Counts a terminating zero as well: with 5, /tmp/work is cut to the four bytes /tmp, and with
    // 1 nothing is left. 0 means no limit.
    std::size_t BufferSize;
    const char* Expected;
};

class ProfileRead : public testing::TestWithParam<TReadCase> {};

TEST_P(ProfileRead, FindsValueOrDefault) {
    TTempFolder folder;
    const std::string file = folder.File("kestra.ini");
    WriteFile(file, SettingsText);
    const TReadCase& c = GetParam();
    EXPECT_EQ(GetPrivateProfileString(c.Section, c.Key, c.Default, c.BufferSize, file), c.Expected);
}

// Section and key names match in any case, and blanks around names and values are dropped, so [
// PKZIP ] is found as pkzip. Of two sections with the same name only the first is searched:
// Options gives 0101 and not 9999, and Extra, which stands only in the second, gives the default.
// A key present without a value gives the empty text, not the default. The default is cut to the
// buffer like a value, defaultvalue to def with 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(TReadCase{"Kestra", "EditorName", "x", 128, "vi -n"},
                    TReadCase{"KESTRA", "editorNAME", "x", 128, "vi -n"},
                    TReadCase{"Kestra", "Missing", "default", 128, "default"},
                    TReadCase{"Missing", "EditorName", "default", 128, "default"},
                    TReadCase{"Kestra", "Options", "default", 128, "default"},
                    TReadCase{"Kestra", "Empty", "default", 128, ""},
                    TReadCase{"Kestra", "WorkDirectory", "", 5, "/tmp"},
                    TReadCase{"Kestra", "WorkDirectory", "", 0, "/tmp/work"},
                    TReadCase{"Kestra", "WorkDirectory", "", 1, ""},
                    TReadCase{"Missing", "Key", "defaultvalue", 4, "def"},
                    // The cut does not split the two bytes of the e acute.
                    TReadCase{"Kestra", "Name", "", 3, "a"},
                    TReadCase{"Kestra", "Name", "", 4, "a\xC3\xA9"},
                    TReadCase{"pkzip", "Options", "", 128, "0101"},
                    TReadCase{"PKZIP", "Extra", "none", 128, "none"},
                    TReadCase{"Other", "Key", "", 128, "last line without end"}));

// Reading reports no error of its own: a missing file, a missing folder and a folder in the file's
// place all look like a missing key.
TEST(ProfileReadFile, MissingFileOrFolderGivesDefault) {
    TTempFolder folder;
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Version", "", 10, folder.File("none.ini")), "");
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Version", "1.0", 10, folder.File("no/kestra.ini")),
              "1.0");
    EXPECT_EQ(GetPrivateProfileString("Kestra", "Version", "1.0", 10, folder.Path), "1.0");
}

// --- Writing --------------------------------------------------------------

struct TWriteCase {
    const char* Name;
    // nullopt means that there is no file, which is a different case from an empty one.
    std::optional<std::string> Before;
    const char* Section;
    const char* Key;
    const char* Value;
    std::string After;
};

class ProfileWrite : public testing::TestWithParam<TWriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeyLine) {
    TTempFolder folder;
    const std::string file = folder.File("kestra.ini");
    const TWriteCase& c = GetParam();
    if (c.Before) {
        WriteFile(file, *c.Before);
    }
    ASSERT_TRUE(WritePrivateProfileString(c.Section, c.Key, c.Value, file));
    EXPECT_EQ(ReadFile(file), c.After);
    // The default ? tells a lost key from one written with an empty value, and size 0 keeps the
    // value from being cut.
    EXPECT_EQ(GetPrivateProfileString(c.Section, c.Key, "?", 0, file), c.Value);
}

// A new key goes after the last key of its section, before the blank lines and comments that lead
// to the next one, so C=3 lands right under A=1. It takes the CRLF of its surroundings, while a
// replaced line keeps its own line end, its spelling and the blanks around the equals sign. A new
// section is set off by one blank line: after x=1 without a line end both the end and the blank
// line are added, and where a blank line already ends the file no second one is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        TWriteCase{"NoFile", std::nullopt, "Kestra", "Version", "2.0", "[Kestra]\nVersion=2.0\n"},
        TWriteCase{"EmptyFile", "", "Kestra", "Version", "2.0", "[Kestra]\nVersion=2.0\n"},
        TWriteCase{"NewKeyEndsItsSection", "; c\r\n[Kestra]\r\nA=1\r\n\r\n[PKZIP]\r\nB=2\r\n",
                   "Kestra", "C", "3", "; c\r\n[Kestra]\r\nA=1\r\nC=3\r\n\r\n[PKZIP]\r\nB=2\r\n"},
        TWriteCase{"ReplaceKeepsSpelling", "[Kestra]\nEditorName = vi\n; note\nOther=x\n", "KESTRA",
                   "editorname", "nano", "[Kestra]\nEditorName = nano\n; note\nOther=x\n"},
        TWriteCase{"MixedLineEndsKept", "[A]\r\nx=1\n; c\r\n", "a", "X", "2",
                   "[A]\r\nx=2\n; c\r\n"},
        TWriteCase{"NewSectionAfterLastLineWithoutEnd", "[A]\nx=1", "B", "y", "2",
                   "[A]\nx=1\n\n[B]\ny=2\n"},
        TWriteCase{"NewSectionAfterBlankLine", "[A]\nx=1\n\n", "B", "y", "2",
                   "[A]\nx=1\n\n[B]\ny=2\n"},
        TWriteCase{"NewKeyBeforeCommentOfNextSection", "[A]\n; about B\n[B]\n", "A", "k", "v",
                   "[A]\nk=v\n; about B\n[B]\n"},
        TWriteCase{"FirstOfTwoSections", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "3",
                   "[A]\nk=3\n[a]\nk=2\n"},
        TWriteCase{"EmptyValue", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"}),
    [](const testing::TestParamInfo<TWriteCase>& info) { return info.param.Name; });

TEST(ProfileWriteFile, NewFileAndFoldersArePrivate) {
    TTempFolder folder;
    const std::string file = folder.File("config/kestra/kestra.ini");
    // Neither config nor config/kestra exists yet, so the write has to make both before the file.
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "EditorName", "vi", file));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(folder.File("config/kestra")), 0700u);
}

TEST(ProfileWriteFile, ExistingFileKeepsItsMode) {
    TTempFolder folder;
    const std::string file = folder.File("kestra.ini");
    WriteFile(file, "[Kestra]\n");
    // 0644 is unlike the 0600 of a new file, so a replacement that did not take over the old mode
    // would be noticed.
    chmod(file.c_str(), 0644);
    ASSERT_TRUE(WritePrivateProfileString("Kestra", "EditorName", "vi", file));
    EXPECT_EQ(ModeOf(file), 0644u);
}

// Each text would be read back as something else. A line feed in the value starts new lines, here
// even a section, and a final CR would pass for part of the line end. Editor=Name would read as
// the key Editor, a leading semicolon makes the line a comment, an empty key has no name to find,
// and a bracket ends the section name early.
TEST(ProfileWriteFile, RefusesWhatWouldReadBackDifferently) {
    TTempFolder folder;
    const std::string file = folder.File("kestra.ini");
    const std::string before = "[Kestra]\nEditorName=vi\n";
    WriteFile(file, before);
    struct TRefused {
        const char* Section;
        const char* Key;
        const char* Value;
    };
    for (const TRefused& c :
         {TRefused{"Kestra", "EditorName", "vi\n[Evil]\nx=1"},
          TRefused{"Kestra", "EditorName", "vi\r"}, TRefused{"Kestra", "Editor=Name", "vi"},
          TRefused{"Kestra", "", "vi"}, TRefused{"Kestra", ";EditorName", "vi"},
          TRefused{"Kes]tra", "EditorName", "vi"}}) {
        EXPECT_FALSE(WritePrivateProfileString(c.Section, c.Key, c.Value, file)) << c.Key;
    }
    EXPECT_EQ(ReadFile(file), before);
}

// --- Failed writes leave the old file whole ----------------------------

const char* const OldSettings = "[Kestra]\nEditorName=vi\n";

// A regular file stands where the path needs a folder. It must not be cleared away to make room
// for one.
TEST(ProfileWriteFailure, FolderThatIsAFile) {
    TTempFolder folder;
    WriteFile(folder.File("notafolder"), OldSettings);
    EXPECT_FALSE(WritePrivateProfileString("Kestra", "EditorName", "nano",
                                           folder.File("notafolder/kestra.ini")));
    EXPECT_EQ(ReadFile(folder.File("notafolder")), OldSettings);
}

TEST(ProfileWriteFailure, SettingsNameThatIsAFolder) {
    TTempFolder folder;
    // The folder is empty, so it could be removed without an error; the write must fail and leave
    // it standing.
    ASSERT_EQ(mkdir(folder.File("kestra.ini").c_str(), 0700), 0);
    EXPECT_FALSE(
        WritePrivateProfileString("Kestra", "EditorName", "nano", folder.File("kestra.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("kestra.ini")));
}

// The file size limit makes the new content's write fail half-way, as a
// full disk would; the rename must then never happen.
TEST(ProfileWriteFailure, WriteCutShortByFileSizeLimit) {
    TTempFolder folder;
    const std::string file = folder.File("kestra.ini");
    WriteFile(file, OldSettings);
    // The limit and the ignored signal are set in a child and end with it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Once it
        // is ignored, the write call fails with an error that the tested code has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // The old settings are 23 bytes and would fit into 64; the new value of 4096 bytes cannot.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written =
            WritePrivateProfileString("Kestra", "EditorName", std::string(4096, 'x'), file);
        // _exit runs no destructors, so the child's copy of the scratch folder object cannot act
        // on the folder the parent still looks at. The status is turned round: 0 means that the
        // write reported its failure, as it should.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write reported success";
    EXPECT_EQ(ReadFile(file), OldSettings);
    EXPECT_EQ(CountEntries(folder.Path), 1u) << "a temporary file was left behind";
}

// --- The settings file as the user may have left it ----------------------

// What is in place of the settings file, whether a batch of keys reaches it
// and why not. A link is followed and stays a link; a file that cannot be
// read or is read-only is never replaced.
struct TPlaceCase {
    const char* Name;
    // Makes what stands at folder/kestra.ini (the old settings where there
    // is a file); the file the content lives in.
    std::function<std::string(TTempFolder&)> Prepare;
    const char* Problem; // empty when written
};

const char* const NewKey = "EditorName=nano";

// Returns the path so that a Prepare function can hand it straight on. The mode is set by chmod
// after writing, so the umask has no say in it. The checks are EXPECT because an ASSERT can only
// be used in a function that returns void.
std::string OldFileAt(const std::string& path, mode_t mode = 0600) {
    EXPECT_TRUE(WriteFile(path, OldSettings));
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
}

class ProfilePlace : public testing::TestWithParam<TPlaceCase> {};

TEST_P(ProfilePlace, WrittenThroughALinkButNeverOverWhatCannotBeRead) {
    TTempFolder folder;
    const std::string name = folder.File("kestra.ini");
    const std::string content = GetParam().Prepare(folder);
    // Taken before the edit, because a write that renamed a new file over the link would turn it
    // into a plain file.
    const bool wasLink = std::filesystem::is_symlink(name);
    const auto before = ReadFile(content);
    const auto entriesBefore = CountEntries(folder.Path);

    TProfileEdit edit(name);
    // Set succeeds even where the file cannot be written; the trouble is reported by Write and
    // Problem.
    EXPECT_TRUE(edit.Set("Kestra", "EditorName", "nano"));
    EXPECT_TRUE(edit.Set("Kestra", "WorkDirectory", "/tmp"));
    const bool written = edit.Write();

    EXPECT_EQ(edit.Problem(), GetParam().Problem);
    EXPECT_EQ(written, std::string(GetParam().Problem).empty());
    EXPECT_EQ(std::filesystem::is_symlink(name), wasLink);
    if (written) {
        // The new key is looked for in the file behind the link, not just under the name
        // kestra.ini.
        EXPECT_NE(ReadFile(content).value_or("").find(NewKey), std::string::npos);
    } else {
        EXPECT_EQ(ReadFile(content), before);
        EXPECT_EQ(CountEntries(folder.Path), entriesBefore) << "a temporary file was left behind";
    }
}

// In the read-only cases the mode 0444 would not stop root from writing, nor would it stop a
// rename over the file, which depends on the rights of the folder. The refusal therefore has to
// come from looking at the mode, and through a link it is the mode of the target that counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilePlace,
    testing::Values(TPlaceCase{"LinkToTheFile",
                               [](TTempFolder& f) {
                                   // A relative target is resolved from the folder the link is in,
                                   // not from the current folder of the test.
                                   symlink("real.ini", f.File("kestra.ini").c_str());
                                   return OldFileAt(f.File("real.ini"));
                               },
                               ""},
                    TPlaceCase{"LinkToAFileNotMadeYet",
                               [](TTempFolder& f) {
                                   std::filesystem::create_directory(f.File("dotfiles"));
                                   // The link dangles until the write: its folder exists, but the
                                   // file must be created at the far end of the link.
                                   symlink("dotfiles/kestra.ini", f.File("kestra.ini").c_str());
                                   return f.File("dotfiles/kestra.ini");
                               },
                               ""},
                    TPlaceCase{"ReadOnly",
                               [](TTempFolder& f) { return OldFileAt(f.File("kestra.ini"), 0444); },
                               "the file is read-only"},
                    TPlaceCase{"LinkToAReadOnlyFile",
                               [](TTempFolder& f) {
                                   symlink("real.ini", f.File("kestra.ini").c_str());
                                   return OldFileAt(f.File("real.ini"), 0444);
                               },
                               "the file is read-only"},
                    TPlaceCase{"AFolderInItsPlace",
                               [](TTempFolder& f) {
                                   std::filesystem::create_directory(f.File("kestra.ini"));
                                   return f.File("kestra.ini");
                               },
                               "the file cannot be read (Is a directory)"}),
    [](const testing::TestParamInfo<TPlaceCase>& info) { return info.param.Name; });

// The tests run as root, who reads every file: the edit is made as nobody,
// to whom the file gives no rights, in a child of its own.
TEST(ProfilePlaceUnreadable, IsToldAndNeverReplaced) {
    TTempFolder folder;
    // Anyone may now create and rename files in the folder, so a refusal can only be due to the
    // file itself.
    ASSERT_EQ(chmod(folder.Path.c_str(), 0777), 0);
    const std::string file = OldFileAt(folder.File("kestra.ini"), 0600);
    // Carries the child's error number and message to the parent, since the exit status has no
    // room for a text.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // The group is changed first, because after setuid the process no longer has the right to
        // do it. Status 2 keeps a failure here apart from both results of the write.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        TProfileEdit edit(file);
        edit.Set("Kestra", "EditorName", "nano");
        const bool written = edit.Write();
        const std::string told = std::to_string(ProfileReadError(file)) + " " + edit.Problem();
        (void)!write(pipeEnds[1], told.data(), told.size());
        _exit(written ? 1 : 0);
    }
    // While the parent held this end open, its read would wait forever if the child died without
    // writing anything.
    close(pipeEnds[1]);
    // Filled with zeros and read one byte short, so the text is terminated whatever its length.
    char told[200] = {};
    (void)!read(pipeEnds[0], told, sizeof told - 1);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(std::string(told),
              std::to_string(EACCES) + " the file cannot be read (Permission denied)");
    EXPECT_EQ(ReadFile(file), OldSettings);
    // The parent is still root and can read the same file, so the error depends on who asks. A
    // file that does not exist yet is no read error either, which lets a first write create it.
    EXPECT_EQ(ProfileReadError(file), 0);
    EXPECT_EQ(ProfileReadError(folder.File("not yet")), 0);
}

// A failed write says why, for the message that tells it.
TEST(ProfileWriteFailure, SaysWhy) {
    TTempFolder folder;
    WriteFile(folder.File("notafolder"), OldSettings);
    TProfileEdit underAFile(folder.File("notafolder/kestra.ini"));
    underAFile.Set("Kestra", "EditorName", "nano");
    EXPECT_FALSE(underAFile.Write());
    EXPECT_EQ(underAFile.Problem(), "its folder cannot be made (Not a directory)");

    // A file system mounted read-only refuses root as well, which mode bits do not. The file has
    // to be put there before the switch.
    test::TTmpfs readOnly(64 << 10);
    const std::string file = OldFileAt(readOnly.File("kestra.ini"));
    readOnly.MakeReadOnly();
    TProfileEdit onReadOnly(file);
    onReadOnly.Set("Kestra", "EditorName", "nano");
    EXPECT_FALSE(onReadOnly.Write());
    EXPECT_EQ(onReadOnly.Problem(), ErrorText(EROFS));
    EXPECT_EQ(ReadFile(file), OldSettings);
}

// Many keys, one write: the file's inode changes once, and a batch that set
// nothing writes nothing.
TEST(ProfileEditBatch, SetsEveryKeyAndWritesOnce) {
    TTempFolder folder;
    const std::string file = OldFileAt(folder.File("kestra.ini"));
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    // No Set is called on this edit, and its Write still counts as a success. A rewrite through a
    // temporary file and a rename would show as a new inode.
    TProfileEdit nothing(file);
    EXPECT_TRUE(nothing.Write());
    struct stat untouched {};
    ASSERT_EQ(stat(file.c_str(), &untouched), 0);
    EXPECT_EQ(untouched.st_ino, before.st_ino);

    TProfileEdit edit(file);
    EXPECT_TRUE(edit.Set("Kestra", "EditorName", "nano"));
    EXPECT_TRUE(edit.Set("PKZIP", "WorkDir", "/w"));
    // A refused key does not spoil the batch: the later Set and the Write succeed, and Bad is
    // missing from the result.
    EXPECT_FALSE(edit.Set("Kestra", "Bad", "a\nb"));
    // Set after the PKZIP key, yet it must land in the Kestra section, above the blank line that
    // separates the two.
    EXPECT_TRUE(edit.Set("Kestra", "ShellConfig", "10"));
    EXPECT_EQ(ReadFile(file), OldSettings) << "written before Write";
    ASSERT_TRUE(edit.Write());
    EXPECT_EQ(ReadFile(file), "[Kestra]\nEditorName=nano\nShellConfig=10\n\n[PKZIP]\nWorkDir=/w\n");
}

// --- Where the settings live ----------------------------------------------

struct TDefaultFileCase {
    // nullopt leaves the variable unset, as opposed to set but empty.
    std::optional<std::string> ConfigHome;
    const char* Expected;
};

class DefaultSettingsFileOf : public testing::TestWithParam<TDefaultFileCase> {};

TEST_P(DefaultSettingsFileOf, ConfigHomeWhenAbsolute) {
    // A fixed home makes the fallback path the same for whoever runs the test.
    test::TScopedEnvironment home("HOME", "/home/user");
    test::TScopedEnvironment configHome("XDG_CONFIG_HOME", GetParam().ConfigHome);
    EXPECT_EQ(DefaultSettingsFile(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSettingsFileOf,
    testing::Values(TDefaultFileCase{"/cfg", "/cfg/kestra/kestra.ini"},
                    TDefaultFileCase{"relative", "/home/user/.config/kestra/kestra.ini"},
                    TDefaultFileCase{"", "/home/user/.config/kestra/kestra.ini"},
                    TDefaultFileCase{std::nullopt, "/home/user/.config/kestra/kestra.ini"}));

} // namespace
} // namespace kestra
