/*
 * Checks that the main window's table maps archiver ids to driver objects and back, with None
 * paired to a null pointer. The table is borrowed from a window built on a temporary folder.
 */
#include "app/mainwindow.h"
#include "drivers/zooobject.h"
#include "platform/profile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace kestra {
namespace {

using test::TTempFolder;

class ArchiverTableTest : public testing::Test {
protected:
    ArchiverTableTest()
        : Window(TStartup{Folder.File("kestra.ini"), Folder.Path, Folder.Path},
                 QStringLiteral("Kestra 2.0")),
          Table(Window.Archivers()) {}

    // Declared before Window, which takes its paths from it and must be destroyed first.
    TTempFolder Folder;
    TMainWindow Window;
    TArchiverTable& Table;
};

TEST_F(ArchiverTableTest, IdsAndObjectsMatchBothWays) {
    for (const TArchiverKind& kind : ArchiverKinds()) {
        EXPECT_EQ(Table.ArchiverIdOf(Table.ArchiverById(kind.Id)), kind.Id);
    }
    EXPECT_EQ(typeid(*Table.ArchiverById(TArchiverId::Zoo)), typeid(TZooObject));
    EXPECT_EQ(Table.ArchiverById(TArchiverId::None), nullptr);
    EXPECT_EQ(Table.ArchiverIdOf(nullptr), TArchiverId::None);
}

} // namespace
} // namespace kestra
