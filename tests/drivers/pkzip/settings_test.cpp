// The [PKZIP] section of a real settings file: defaults, reading, SaveSettings.

#include "../savedsettings.h"
#include "platform/profile.h"

#include "pkziptest.h"

#include <algorithm>
#include <array>
#include <span>

namespace kestra {
namespace {

using test::PkZipTest;
using test::ReadFile;

// Every option of the object as the settings file spells it, key by key in
// SaveSettings' order, so that a difference names the option.
std::string Options(const TPkZipObject& o) {
    const auto run = [](std::span<const bool> flags) {
        std::string text;
        for (bool flag : flags) {
            text += flag ? '1' : '0';
        }
        return text;
    };
    const std::array<bool, 8> checkItems = {
        o.CommentArchiveFile, o.CommentAddedFiles, o.MoveFiles,    o.CreateSubdirectories,
        o.ExtractVolumeLabel, o.OverwriteExisting, o.CompPassword, o.UncompPassword};
    return "CompAlg=" + run(o.CompAlg) + "\nCompType=" + run(o.CompType) + "\nDate=" + run(o.Date) +
           "\nDateFilter=" + o.DateFilter.Text + "\nrecurse=" + run(o.Recurse) +
           "\nVolume=" + o.Volume.Text + "\nWorkDir=" + o.WorkDir.Text +
           "\nextract=" + run(o.extract) + "\nUncompType=" + run(o.UncompType) +
           "\nView=" + run(o.View) + "\nCheckItems=" + run(checkItems) + "\n";
}

const std::string DefaultOptions = "CompAlg=100\nCompType=100\nDate=010\nDateFilter=\n"
                                   "recurse=11\nVolume=\nWorkDir=\nextract=10010\n"
                                   "UncompType=100\nView=00000100\nCheckItems=00010000\n";

using SettingsTest = PkZipTest;

TEST_F(SettingsTest, DefaultsWithoutSettingsFile) {
    TPkZipObject object(Host);

    EXPECT_EQ(Options(object), DefaultOptions);
    EXPECT_EQ(object.CompName, "pkzip");
    EXPECT_EQ(object.UncompName, "pkunzip");
    EXPECT_EQ(object.FixName, "pkzipfix");
    EXPECT_EQ(object.SelfExtractName, "zip2exe");
    EXPECT_EQ(object.DateFilter.MaxLength, 6u);
    EXPECT_EQ(object.Volume.MaxLength, 1u);
    EXPECT_EQ(object.WorkDir.MaxLength, 80u);
}

// Keys in their order and spelling, and no program name: those are Path
// Setup's to write.
TEST_F(SettingsTest, SaveWritesEveryOptionInItsOrder) {
    TPkZipObject object(Host);
    test::SaveSettingsTo(object, SettingsFile);

    EXPECT_EQ(ReadFile(SettingsFile), "[PKZIP]\n" + DefaultOptions);
}

TEST_F(SettingsTest, SavedOptionsReadBackTheSame) {
    TPkZipObject saved(Host);
    const auto set = [](std::span<bool> flags, std::string_view value) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            flags[i] = value[i] == '1';
        }
    };
    set(saved.CompAlg, "001");
    set(saved.CompType, "010");
    set(saved.Date, "001");
    saved.DateFilter.Text = "123199";
    set(saved.Recurse, "01");
    saved.Volume.Text = "B";
    saved.WorkDir.Text = "/var/tmp/pk zip work";
    set(saved.extract, "00101");
    set(saved.UncompType, "001");
    set(saved.View, "11000001");
    saved.CommentArchiveFile = true;
    saved.CreateSubdirectories = false;
    saved.OverwriteExisting = true;
    saved.UncompPassword = true;
    saved.CompName = "/not/written";
    test::SaveSettingsTo(saved, SettingsFile);

    TPkZipObject read(Host);
    EXPECT_EQ(Options(read), Options(saved));
    EXPECT_EQ(read.CompName, "pkzip");
}

// What a hand-edited file may hold: keys in any case, runs of the wrong
// length, texts longer than their fields.
TEST_F(SettingsTest, ReadsWhatAnyFileHolds) {
    WriteSettings("[pkzip]\n"
                  "compalg=1\n"        // short: the flags past its end are off
                  "COMPTYPE=0101111\n" // long: the extra characters are ignored
                  "Date=1x1\n"         // anything but '1' is off
                  "datefilter=12319999\n"
                  "RECURSE=\n"
                  "Volume=AB\n"
                  "WORKDIR=/" +
                  std::string(99, 'w') +
                  "\n"
                  "Extract=01\n"
                  "uncomptype=2\n"
                  "view=11111111\n"
                  "checkitems=11111111\n"
                  "compname=/opt/pkzip\n"
                  "[Other]\nCompAlg=010\n");
    TPkZipObject object(Host);

    EXPECT_EQ(Options(object), "CompAlg=100\nCompType=010\nDate=101\nDateFilter=123199\n"
                               "recurse=00\nVolume=A\nWorkDir=/" +
                                   std::string(79, 'w') +
                                   "\nextract=01000\nUncompType=000\nView=11111111\n"
                                   "CheckItems=11111111\n");
    EXPECT_EQ(object.CompName, "/opt/pkzip");
}

// A key stored in another case is replaced, not written a second time, and
// what SaveSettings does not own stays.
TEST_F(SettingsTest, SaveReplacesKeysInAnyCaseAndKeepsTheRest) {
    WriteSettings("[Kestra]\nHideShell=1\n\n[PKZIP]\nCOMPALG=010\nvolume=C\nRecurse=00\n"
                  "CompName=/opt/pkzip\nfixName=/opt/fix\n");
    TPkZipObject object(Host);
    object.CompAlg[1] = false;
    object.CompAlg[0] = true;
    object.Volume.Text = "";
    test::SaveSettingsTo(object, SettingsFile);

    const auto content = ReadFile(SettingsFile);
    ASSERT_TRUE(content.has_value());
    const auto count = [&](std::string_view key) {
        std::size_t n = 0;
        std::string lower = *content;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        for (auto at = lower.find(key); at != std::string::npos; at = lower.find(key, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("\ncompalg="), 1u);
    EXPECT_EQ(count("\nvolume="), 1u);
    EXPECT_EQ(count("\nrecurse="), 1u);
    EXPECT_NE(content->find("HideShell=1\n"), std::string::npos);
    EXPECT_NE(content->find("CompName=/opt/pkzip\n"), std::string::npos);
    EXPECT_NE(content->find("fixName=/opt/fix\n"), std::string::npos);

    TPkZipObject read(Host);
    EXPECT_EQ(Options(read), Options(object));
    EXPECT_EQ(read.FixName, "/opt/fix");
}

} // namespace
} // namespace kestra
