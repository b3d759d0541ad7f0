#include "app/mainwindow.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pkzipobject.h"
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

TEST_F(ArchiverTableTest, ByNameLooksForTheExtensionAfterTheFirstDot) {
    const struct {
        const char* Name;
        const std::type_info* Kind; // nullptr: no archiver
    } cases[] = {
        {"DATA.ARJ", &typeid(TArjObject)},
        {"data.Lzh", &typeid(TLhArcObject)},
        {"foo.zip", &typeid(TPkZipObject)},
        {"/home/u/FOO.ZIP", &typeid(TPkZipObject)},
        {"NOTES.UUE", nullptr},
        {"README", nullptr},
        {"FILE.TXT", nullptr},
        // The first dot of a path may lie in a folder's name: the folder wins.
        {"/tools.zip/a.arj", &typeid(TPkZipObject)},
        {"/srv/x.zoo.d/a.arj", &typeid(TZooObject)},
        // Linux names can hold the UUE entry's "...", which never matches.
        {"odd....name", nullptr},
    };
    for (const auto& c : cases) {
        const TCompressionObject* object = Table.ArchiverByName(c.Name);
        if (c.Kind == nullptr) {
            EXPECT_EQ(object, nullptr) << c.Name;
        } else {
            ASSERT_NE(object, nullptr) << c.Name;
            EXPECT_EQ(typeid(*object), *c.Kind) << c.Name;
        }
    }
}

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
