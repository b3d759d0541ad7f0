// Save Options and Path Setup killed with SIGKILL at a hundred moments each
// while they write the settings file through their own code: what is left is
// always exactly the old file or the new one, never cut short and never a
// mix. A child of the test writes two sets of values in turn until it is
// killed, so that any moment of its run lies in some write.

#include "app/saveoptions.h"
#include "dialogs/pathsetup.h"
#include "support/files.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestra {
namespace {

using test::ReadFile;
using test::TScriptedUser;
using test::TTempFolder;
using test::WriteFile;

constexpr int Kills = 100;

// A settings file as a user keeps it: comments, blank lines, keys in an
// order of their own and sections Kestra does not know.
constexpr const char* Base = "; my settings\n"
                             "[Kestra]\n"
                             "Version=2.0\n"
                             "; kept by hand\n"
                             "EditorName=vi\n"
                             "\n"
                             "[Mine]\n"
                             "colour=blue\n"
                             "\n"
                             "[ARJ]\n"
                             "WorkDir=/somewhere\n";

// Writes set 0 or 1 of one command's values to the settings file; false
// when the command failed.
using TWriteSet = std::function<bool(int set)>;

// Save Options of an archiver table that read its options from a file of
// the set's own, with the shell configuration of the set.
struct TOptionsSet {
    TScriptedUser User;
    TDriverHost Host;
    TArchiverTable Archivers;
    explicit TOptionsSet(const std::string& source) : Host{User, User, source}, Archivers(Host) {}
};

std::string OptionsSource(TTempFolder& folder, int set) {
    const std::string value = set == 0 ? "90" : "99";
    const std::string file = folder.File("set" + std::to_string(set) + ".ini");
    EXPECT_TRUE(WriteFile(file, "[PKZIP]\nWorkDir=/" + value + "\nDateFilter=0101" + value +
                                    "\n[ARJ]\nWorkDir=/" + value + "\n[LHARC]\nWorkDir=/" + value +
                                    "\n[PAK]\nWorkDir=/" + value + "\n"));
    return file;
}

TWriteSet SaveOptionsSets(TTempFolder& folder, const std::string& settingsFile) {
    auto sets = std::make_shared<std::array<std::unique_ptr<TOptionsSet>, 2>>();
    for (int set : {0, 1}) {
        (*sets)[set] = std::make_unique<TOptionsSet>(OptionsSource(folder, set));
    }
    return [sets, settingsFile](int set) {
        const bool on = set == 1;
        return SaveOptions(settingsFile, (*sets)[set]->Archivers, on, on).empty();
    };
}

// Path Setup's OK with every field of the set: a Kestra folder of its own,
// "true" or "false" as every program, and a work folder of its own.
struct TPathSetupRun {
    TScriptedUser User;
    TDriverHost Host;
    TArchiverTable Archivers;
    std::string ProgramDirectory, WorkDirectory, EditorName, ScanProgramName;
    TPathSetupTarget Target;
    TPathTexts Texts[2];
    explicit TPathSetupRun(const std::string& settingsFile)
        : Host{User, User, settingsFile},
          Archivers(Host), Target{ProgramDirectory, WorkDirectory, EditorName,
                                  ScanProgramName,  Archivers,     settingsFile} {}
};

TWriteSet PathSetupSets(TTempFolder& folder, const std::string& settingsFile) {
    auto run = std::make_shared<TPathSetupRun>(settingsFile);
    for (int set : {0, 1}) {
        const std::string kestraFolder = folder.File("kestra" + std::to_string(set));
        std::filesystem::create_directories(kestraFolder);
        EXPECT_TRUE(WriteFile(kestraFolder + "/kestra", "#!/bin/sh\n"));
        std::filesystem::permissions(kestraFolder + "/kestra", std::filesystem::perms::owner_all);
        for (const TPathField& field : PathFields()) {
            run->Texts[set][field.Id] = set == 0 ? "true" : "false";
        }
        run->Texts[set][201] = kestraFolder;
        run->Texts[set][240] = "/var/tmp/kestra-work-" + std::to_string(set);
    }
    return [run](int set) { return !TakeOverPathFields(run->Texts[set], run->Target); };
}

struct TCommandCase {
    const char* Name;
    std::function<TWriteSet(TTempFolder&, const std::string&)> Prepare;
};

// Writes the sets in turn from first on until killed.
pid_t StartWriting(const TWriteSet& writeSet, int first) {
    const pid_t child = fork();
    if (child == 0) {
        for (int set = first;; set = 1 - set) {
            if (!writeSet(set)) {
                _exit(1);
            }
        }
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class SettingsKill : public testing::TestWithParam<TCommandCase> {};

TEST_P(SettingsKill, LeavesTheOldFileOrTheNewOne) {
    TTempFolder folder;
    const std::string file = folder.File("config/kestra.ini");
    std::filesystem::create_directories(folder.File("config"));
    ASSERT_TRUE(WriteFile(file, Base));
    const TWriteSet writeSet = GetParam().Prepare(folder, file);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(writeSet(0));
    const std::string old = ReadFile(file).value_or("");
    ASSERT_TRUE(writeSet(1));
    const std::string renewed = ReadFile(file).value_or("");
    // How long a write takes here and now: the kills are spread over the
    // first three of the writer's writes.
    const auto write = (std::chrono::steady_clock::now() - start) / 2;
    ASSERT_NE(old, renewed);
    ASSERT_TRUE(old.starts_with("; my settings\n[Kestra]\nVersion=2.0\n; kept by hand\n")) << old;
    ASSERT_NE(old.find("[Mine]\ncolour=blue\n"), std::string::npos) << old;

    int seen[2] = {0, 0};
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t writer = StartWriting(writeSet, kill % 2);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(write * 3 * (kill * 37 % Kills) / Kills);
        ::kill(writer, SIGKILL);
        const int status = Wait(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        const std::string left = ReadFile(file).value_or("<unreadable>");
        ASSERT_TRUE(left == old || left == renewed) << "after kill " << kill << ":\n" << left;
        ++seen[left == renewed ? 1 : 0];
    }
    // Both contents were left at some kill: the kills fell at varied points.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, SettingsKill,
                         testing::Values(TCommandCase{"SaveOptions", SaveOptionsSets},
                                         TCommandCase{"PathSetup", PathSetupSets}),
                         [](const testing::TestParamInfo<TCommandCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace kestra
