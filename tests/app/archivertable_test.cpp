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

    TTempFolder Folder;
    TMainWindow Window;
    TArchiverTable& Table;
};

TEST_F(ArchiverTableTest, IdsAndObjectsMatchBothWays) {
    for (int id = 1; id <= 6; ++id) {
        EXPECT_EQ(Table.ArchiverIdOf(Table.ArchiverById(id)), id);
    }
    EXPECT_EQ(typeid(*Table.ArchiverById(3)), typeid(TZooObject));
    EXPECT_EQ(Table.ArchiverById(0), nullptr);
    EXPECT_EQ(Table.ArchiverById(7), nullptr);
    EXPECT_EQ(Table.ArchiverIdOf(nullptr), 0);
}

} // namespace
} // namespace kestra
