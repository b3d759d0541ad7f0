// kestra --list, run as the built program without a display and with a
// settings folder of its own.

#include "../formats/zipdata.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace kestra {
namespace {

struct TRun {
    // Stays -1 when the program could not be started or was ended by a signal, so such a run
    // matches no expected exit code.
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string ReadText(const std::string& path) {
    const std::vector<std::byte> bytes = test::ReadBytes(path);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The environment of the tests without a display, so that the program fails
// if it makes a window system connection, and with configHome as its
// settings folder.
std::vector<std::string> ListEnvironment(const std::string& configHome) {
    // The inherited entry of the same name is skipped below, so the child sees just this value.
    std::vector<std::string> variables{"XDG_CONFIG_HOME=" + configHome};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        const std::string_view name = text.substr(0, text.find('='));
        // QT_QPA_PLATFORM goes too, because an inherited value such as offscreen would let Qt
        // start without a display and hide a needless connection.
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            name != "XDG_CONFIG_HOME") {
            variables.emplace_back(text);
        }
    }
    return variables;
}

// Runs the program to its end and collects its exit code and both output streams. The options are
// taken by value because the argument vector needs pointers to writable characters.
TRun RunKestra(std::vector<std::string> options, const test::TScratchFolder& folder) {
    const std::string out = folder.File("out"), err = folder.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Output goes to files and not to pipes, so the child cannot block on a full pipe while the
    // parent waits for it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = KESTRA_PROGRAM;
    std::vector<char*> arguments{program.data()};
    // The loop goes by reference because the vector keeps pointers into these strings; they must
    // stay unchanged until the child has been spawned.
    for (std::string& option : options) {
        arguments.push_back(option.data());
    }
    // The argument vector must end with a null pointer, as must the environment below.
    arguments.push_back(nullptr);
    std::vector<std::string> environment = ListEnvironment(folder.File("config"));
    std::vector<char*> variables;
    for (std::string& variable : environment) {
        variables.push_back(variable.data());
    }
    variables.push_back(nullptr);

    TRun run;
    pid_t child = 0;
    // The error number is the return value, not errno, which is why strerror is given this result.
    // The program is started by its path, without a search through PATH.
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // Records the failure and goes on, so it can be used in a function that returns a value,
        // where a fatal assertion would not compile.
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return run;
    }
    int status = 0;
    // The exit code is meaningful only after a normal exit, so a crash leaves the -1 in place.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.ExitCode = WEXITSTATUS(status);
    }
    // Read only after the wait, when the child has finished writing.
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}

TRun RunList(const std::string& archive, const test::TScratchFolder& folder) {
    return RunKestra({"--list", archive}, folder);
}

// The options that need no window run without a display; a wrong use of
// them shows the usage on standard error.
TEST(KestraOptions, HelpVersionAndUsageRunWithoutAWindow) {
    const test::TScratchFolder folder;
    const TRun help = RunKestra({"--help"}, folder);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: kestra [PATH [PATH]]\n")) << help.Out;
    EXPECT_EQ(help.Err, "");

    const TRun version = RunKestra({"--version"}, folder);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "kestra 2.0\n");

    const TRun wrong = RunKestra({"--list"}, folder);
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_EQ(wrong.Out, "");
    // The usage after the message must be the very text --help prints, so the two cannot drift
    // apart.
    EXPECT_EQ(wrong.Err, "kestra: --list takes one archive\n" + help.Out);
}

struct TListCase {
    std::string Archive; // in tests/data/zip
    int ExitCode;
    std::string Out;
    std::string Err;
};

void PrintTo(const TListCase& list, std::ostream* out) {
    *out << list.Archive;
}

// Compared with the whole of standard error, so an additional warning fails the case as well.
const std::string ArchiveError = "Error in archive File\n";

class KestraList : public testing::TestWithParam<TListCase> {};

// The settings folder is named to the program but not created, which lets the last check notice
// even an empty folder the run leaves behind.
TEST_P(KestraList, PrintsNameTabSizeLinesOrTheArchiveError) {
    const test::TScratchFolder folder;
    const TRun run = RunList(test::ZipData(GetParam().Archive), folder);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_EQ(run.Out, GetParam().Out);
    EXPECT_EQ(run.Err, GetParam().Err);
    // The settings are only read: nothing appears in the settings folder.
    EXPECT_FALSE(std::filesystem::exists(folder.File("config")));
}

// An empty archive and an unreadable one both print no lines; the exit code and the error text
// tell them apart. Members of the same name are listed one by one in order, not merged. The
// generator at the end cuts the name at its first dot, as in three for three.zip, because test
// names may hold only letters, digits and underscores; the stems must therefore differ.
INSTANTIATE_TEST_SUITE_P(
    Archives, KestraList,
    testing::Values(
        TListCase{"three.zip", 0, "README.TXT\t14\ndocs/guide.txt\t1234\nempty.dat\t0\n", ""},
        TListCase{"empty.zip", 0, "", ""},
        TListCase{"duplicates.zip", 0,
                  "same.txt\t1\nother.txt\t2\nsame.txt\t0\nother.txt\t0\nsame.txt\t0\n", ""},
        // One line per member, whatever the names hold.
        TListCase{"controls.zip", 0, "esc?[31mred.txt\t1\nline?break.txt\t2\ntab?here.txt\t3\n",
                  ""},
        TListCase{"cp437.zip", 0,
                  "über.txt\t1\ncafé.txt\t2\n╔═╗.txt\t3\n├⌐t├⌐.txt\t4\n"
                  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═"
                  "╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0\t5\n",
                  ""},
        TListCase{"text.zip", 1, "", ArchiveError}, TListCase{"zero.zip", 1, "", ArchiveError},
        TListCase{"truncated.zip", 1, "", ArchiveError},
        TListCase{"missing.zip", 1, "", ArchiveError},
        // No archiver reads this kind of file.
        TListCase{"README.md", 1, "", ArchiveError}),
    [](const auto& info) { return info.param.Archive.substr(0, info.param.Archive.find('.')); });

// LZH, ZOO and PAK files are listed by the reader their name picks, from a
// copy of a file of tests/data under that name.
struct TNamedCase {
    std::string Source; // in tests/data
    std::string Name;
    int ExitCode;
    std::string Out;
};

void PrintTo(const TNamedCase& list, std::ostream* out) {
    *out << list.Source << " as " << list.Name;
}

class KestraListByName : public testing::TestWithParam<TNamedCase> {};

TEST_P(KestraListByName, FailsWithoutTheFormatsSignature) {
    const test::TScratchFolder folder;
    const std::string archive = folder.File(GetParam().Name);
    // The copy carries the name under test, since the extension decides which reader is tried,
    // whatever the source file holds.
    std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/" + GetParam().Source, archive);
    const TRun run = RunList(archive, folder);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_EQ(run.Out, GetParam().Out);
    // The expected error follows from the exit code: a listing that succeeds, even of a damaged
    // file, must leave standard error empty.
    EXPECT_EQ(run.Err, GetParam().ExitCode == 0 ? "" : ArchiveError);
}

// Three groups of three, one case for each format: content without the signature fails, an archive
// without members succeeds with no output, and a damaged one succeeds with the members that could
// be read.
INSTANTIATE_TEST_SUITE_P(
    Files, KestraListByName,
    testing::Values(TNamedCase{"notarchives/text.txt", "text.lzh", 1, ""},
                    TNamedCase{"notarchives/picture.png", "picture.zoo", 1, ""},
                    TNamedCase{"notarchives/random.bin", "random.pak", 1, ""},
                    TNamedCase{"lzh/empty.lzh", "empty.lzh", 0, ""},
                    TNamedCase{"hostile/zoo-no-members.zoo", "empty.zoo", 0, ""},
                    TNamedCase{"pak/empty.pak", "empty.pak", 0, ""},
                    // Damaged, but with the signature: what could be read.
                    TNamedCase{"hostile/lzh-size-beyond-file.lzh", "cut.lzh", 0, "a.txt\t12\n"},
                    TNamedCase{"hostile/zoo-truncated.zoo", "cut.zoo", 0, "a.txt\t4\n"},
                    TNamedCase{"hostile/pak-truncated-header.pak", "cut.pak", 0, "a.txt\t12\n"}),
    [](const auto& info) {
        // Joins stem and extension with an underscore, so empty.lzh becomes empty_lzh. The stem
        // alone would give empty.lzh, empty.zoo and empty.pak the same test name, which GoogleTest
        // rejects.
        const std::string& name = info.param.Name;
        return name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
    });

} // namespace
} // namespace kestra
