// Each archiver's lines end to end where they cannot be done: onto a full
// file system (a small tmpfs of the test's own), adding with the move option
// to an archive there and extracting into a folder there, and with the
// archiver itself missing. The line ends with a failure status, the user is
// told, the archive stays as it was and every source file stays where it
// was.

#include "archivertest.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/zooobject.h"
#include "shell/commandfile.h"
#include "support/tmpfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;

struct TArchiverCase {
    const char* Name;
    const char* Archive; // its name on the full file system
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    // What the archiver asks when the disk is full, answered no; none
    // when it gives up by itself.
    const char* DiskFullQuestion = nullptr;
};

template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

// Bytes no archiver can make smaller: the archive needs all their room.
std::string Incompressible(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

class FullFileSystemTest : public TArchiverTest,
                           public ::testing::WithParamInterface<TArchiverCase> {
protected:
    void SetUp() override {
        MakeFolders({"small.txt"});
        ASSERT_TRUE(WriteFile(Source + "/big.bin", Big));
    }
    TSessionRun Compress(const std::string& archive, const TNames& names, bool move) {
        const TSelection selection = SelectionOf(names);
        Session.StartScript();
        Session.Add(Object->CompressCommand(Session.Script, archive,
                                            {IncludeListName(1), &selection}, move));
        return Session.Run(Source);
    }
    TSessionRun ExtractAll(const std::string& archive, const std::string& folder) {
        Session.StartScript();
        Session.Add(Object->UncompressCommand(Session.Script, archive, std::nullopt));
        const char* question = GetParam().DiskFullQuestion;
        return Session.Run(folder, question != nullptr ? std::vector<TAnswer>{{question, "n\n"}}
                                                       : std::vector<TAnswer>{});
    }

    const std::string Big = Incompressible(256 << 10);
    std::unique_ptr<TCompressionObject> Object = GetParam().Make(Session.Host);
};

// The small file goes in; the big one does not fit beside it and must stay.
TEST_P(FullFileSystemTest, MoveIntoAnArchiveThatCannotGrowKeepsEverything) {
    TTmpfs small(128 << 10);
    const std::string archive = small.File(GetParam().Archive);
    const TSessionRun first = Compress(archive, {"small.txt"}, false);
    ASSERT_EQ(first.Statuses, std::vector<int>{0}) << first.Output;
    const auto before = ReadFile(archive);
    ASSERT_TRUE(before.has_value());

    const TSessionRun run = Compress(archive, {"big.bin"}, true);

    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0) << run.Output;
    EXPECT_EQ(ReadFile(archive), before) << run.Output;
    EXPECT_EQ(ReadFile(Source + "/big.bin"), Big);
    ExpectContents(Source, {"small.txt"});
    EXPECT_EQ(Names(small.Path), std::vector<std::string>{GetParam().Archive})
        << "something was left beside the archive";
}

TEST_P(FullFileSystemTest, ExtractingIntoAFullFolderFails) {
    const std::string archive = Archives + "/" + GetParam().Archive;
    const TSessionRun made = Compress(archive, {"big.bin", "small.txt"}, false);
    ASSERT_EQ(made.Statuses, std::vector<int>{0}) << made.Output;
    const auto before = ReadFile(archive);
    TTmpfs small(64 << 10);

    const TSessionRun run = ExtractAll(archive, small.Path);

    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0) << run.Output;
    EXPECT_EQ(ReadFile(archive), before);
}

INSTANTIATE_TEST_SUITE_P(Archivers, FullFileSystemTest,
                         ::testing::Values(TArchiverCase{"PKZIP", "A.ZIP", Make<TPkZipObject>,
                                                         "Continue? (y/n/^C)"},
                                           TArchiverCase{"LHARC", "A.LZH", Make<TLhArcObject>},
                                           TArchiverCase{"PAK", "A.PAK", Make<TPakObject>},
                                           TArchiverCase{"ZOO", "A.ZOO", Make<TZooObject>},
                                           TArchiverCase{"ARJ", "A.ARJ", Make<TArjObject>}),
                         [](const ::testing::TestParamInfo<TArchiverCase>& info) {
                             return std::string(info.param.Name);
                         });

// Only the front-ends are on PATH: the program each needs is named with its
// Debian package (the shell names a missing ARJ), the line fails, and the
// files to be moved stay.
struct TMissingCase {
    const char* Name;
    const char* Archive;
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    bool Extracts; // extracts the archive of the test data, else adds with move
    const char* Told;
};

class MissingArchiverTest : public TArchiverTest,
                            public ::testing::WithParamInterface<TMissingCase> {};

TEST_P(MissingArchiverTest, IsNamedAndNothingIsLost) {
    MakeFolders({"small.txt"});
    const std::unique_ptr<TCompressionObject> object = GetParam().Make(Session.Host);
    const std::string archive = Archives + "/" + GetParam().Archive;
    Session.StartScript();
    if (GetParam().Extracts) {
        std::filesystem::copy_file(std::string(KESTRA_TEST_DATA) + "/zoo/stored.zoo", archive);
        Session.Add(object->UncompressCommand(Session.Script, archive, std::nullopt));
    } else {
        const TSelection selection = SelectionOf({"small.txt"});
        Session.Add(object->CompressCommand(Session.Script, archive,
                                            {IncludeListName(1), &selection}, true));
    }
    const TSessionRun run =
        Session.Run(GetParam().Extracts ? Out : Source, {}, {"PATH=" KESTRA_TOOLS_DIR});

    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0) << run.Output;
    EXPECT_NE(run.Output.find(GetParam().Told), std::string::npos) << run.Output;
    ExpectContents(Source, {"small.txt"});
    EXPECT_EQ(test::Exists(archive), GetParam().Extracts);
    EXPECT_TRUE(Names(Out).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Archivers, MissingArchiverTest,
    ::testing::Values(TMissingCase{"PKZIP", "A.ZIP", Make<TPkZipObject>, false,
                                   "zip is not installed; install the Debian package \"zip\"."},
                      TMissingCase{
                          "LHARC", "A.LZH", Make<TLhArcObject>, false,
                          "jlha is not installed; install the Debian package \"jlha-utils\"."},
                      TMissingCase{"PAK", "A.PAK", Make<TPakObject>, false,
                                   "arc is not installed; install the Debian package \"arc\"."},
                      TMissingCase{"ZOO", "A.ZOO", Make<TZooObject>, true,
                                   "unar is not installed; install the Debian package \"unar\"."},
                      TMissingCase{"ARJ", "A.ARJ", Make<TArjObject>, false, "arj: not found"}),
    [](const ::testing::TestParamInfo<TMissingCase>& info) {
        return std::string(info.param.Name);
    });

} // namespace
} // namespace kestra
