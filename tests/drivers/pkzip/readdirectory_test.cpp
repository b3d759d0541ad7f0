// The PKZIP object opens ZIP archives made by a real zip program.

#include "drivers/archiverkinds.h"
#include "pkziptest.h"
#include "support/process.h"

#include <filesystem>

namespace kestra {
namespace {

using test::PkZipTest;

using ReadDirectoryTest = PkZipTest;

TEST_F(ReadDirectoryTest, ListsTheMembers) {
    // An ofstream creates no folders, so sub must exist before c.txt is written.
    std::filesystem::create_directory(Folder.File("sub"));
    // The temporary stream closes at the end of its statement, so the contents are on disk before
    // zip runs.
    std::ofstream(Folder.File("a b.txt")) << "hello";
    std::ofstream(Folder.File("sub/c.txt")) << "0123456789";
    // Runs inside the folder with relative names, so the archive stores "sub/c.txt" without the
    // temporary path.
    const test::TProgramRun zip =
        test::RunProgram({"zip", "-q", "a.zip", "a b.txt", "sub/c.txt"}, Folder.Path);
    ASSERT_EQ(zip.Status, 0) << "zip (Debian package zip): " << zip.Output;
    TArchiveDirectory directory;

    ASSERT_EQ(ReadArchive(KindOf(TArchiverId::Zip), Folder.File("a.zip"), directory), 0);

    ASSERT_EQ(directory.Members.size(), 2u);
    EXPECT_EQ(directory.Members[0].Name, "a b.txt");
    EXPECT_EQ(directory.Members[0].Size, 5u);
    EXPECT_EQ(directory.Members[1].Name, "sub/c.txt");
    EXPECT_EQ(directory.Members[1].Size, 10u);
}

TEST_F(ReadDirectoryTest, FailsOnWhatIsNoReadableZip) {
    std::ofstream(Folder.File("plain.zip")) << "no archive at all";
    for (const std::string& archive : {Folder.File("missing.zip"), Folder.File("plain.zip")}) {
        TArchiveDirectory directory;
        // Both a file that does not exist and one without any ZIP structure must give a negative
        // result.
        EXPECT_LT(ReadArchive(KindOf(TArchiverId::Zip), archive, directory), 0) << archive;
    }
}

} // namespace
} // namespace kestra
