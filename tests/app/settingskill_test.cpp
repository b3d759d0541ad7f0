// Save Options and Path Setup killed with SIGKILL at a hundred moments each,
// while they write the settings file through their own code: what is left is
// always exactly the old file or the new one, never cut short and never a
// mix. The writer (settingswriter.cpp) writes two sets of values in turn,
// so any moment of its run lies in some write.

#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestra {
namespace {

using test::ReadFile;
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

struct TWriterCase {
    const char* Mode;
    // The two sets, made in the test's folder.
    std::function<std::pair<std::string, std::string>(TTempFolder&)> MakeSets;
};

std::pair<std::string, std::string> OptionSets(TTempFolder& folder) {
    const auto options = [&folder](const std::string& name, const std::string& value) {
        const std::string file = folder.File(name);
        EXPECT_TRUE(WriteFile(file, "[PKZIP]\nWorkDir=/" + value + "\nDateFilter=0101" + value +
                                        "\n[ARJ]\nWorkDir=/" + value + "\n[LHARC]\nWorkDir=/" +
                                        value + "\n[PAK]\nWorkDir=/" + value + "\n"));
        return file;
    };
    return {options("set0.ini", "90"), options("set1.ini", "99")};
}

std::pair<std::string, std::string> KestraFolders(TTempFolder& folder) {
    const auto kestraFolder = [&folder](const std::string& name) {
        const std::string program = folder.File(name + "/kestra");
        std::filesystem::create_directories(folder.File(name));
        EXPECT_TRUE(WriteFile(program, "#!/bin/sh\n"));
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return folder.File(name);
    };
    return {kestraFolder("kestra0"), kestraFolder("kestra1")};
}

class SettingsKill : public testing::TestWithParam<TWriterCase> {
protected:
    std::vector<std::string> Writer(const std::string& file, int first, int count) {
        return {KESTRA_SETTINGS_WRITER, GetParam().Mode,      file, Sets.first, Sets.second,
                std::to_string(first),  std::to_string(count)};
    }
    static pid_t Start(const std::vector<std::string>& argv) {
        const pid_t child = fork();
        if (child == 0) {
            std::vector<char*> pointers;
            for (const std::string& word : argv) {
                pointers.push_back(const_cast<char*>(word.c_str()));
            }
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            _exit(127);
        }
        return child;
    }
    static int Wait(pid_t child) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    // The file after the writer ran to its end, from what file holds now.
    std::string WrittenOnce(const std::string& file, int set) {
        EXPECT_EQ(Wait(Start(Writer(file, set, 1))), 0);
        return ReadFile(file).value_or("");
    }

    TTempFolder Folder;
    std::pair<std::string, std::string> Sets = GetParam().MakeSets(Folder);
};

TEST_P(SettingsKill, LeavesTheOldFileOrTheNewOne) {
    const std::string file = Folder.File("config/kestra.ini");
    std::filesystem::create_directories(Folder.File("config"));
    ASSERT_TRUE(WriteFile(file, Base));
    const std::string old = WrittenOnce(file, 0);
    const std::string renewed = WrittenOnce(file, 1);
    ASSERT_NE(old, renewed);
    ASSERT_TRUE(old.starts_with("; my settings\n[Kestra]\nVersion=2.0\n; kept by hand\n")) << old;
    ASSERT_NE(old.find("[Mine]\ncolour=blue\n"), std::string::npos) << old;
    int seen[2] = {0, 0};
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t writer = Start(Writer(file, kill % 2, 0));
        // Spread over the writer's start and a few of its writes.
        std::this_thread::sleep_for(std::chrono::microseconds(kill * 173 % 20000));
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
                         testing::Values(TWriterCase{"options", OptionSets},
                                         TWriterCase{"pathsetup", KestraFolders}),
                         [](const testing::TestParamInfo<TWriterCase>& info) {
                             return std::string(info.param.Mode);
                         });

} // namespace
} // namespace kestra
