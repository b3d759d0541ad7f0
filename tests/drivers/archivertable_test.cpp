#include "drivers/archivertable.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/zooobject.h"

#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace kestra {
namespace {

struct TByNameCase {
    const char* Name;
    const std::type_info* Kind; // nullptr: no archiver
};

void PrintTo(const TByNameCase& c, std::ostream* out) {
    *out << '"' << c.Name << '"';
}

class ArchiverByNameTest : public ::testing::TestWithParam<TByNameCase> {
protected:
    test::TScriptedUser User;
    test::TTempFolder Folder;
    TDriverHost Host{User, User, Folder.File("kestra.ini")};
    TArchiverTable Table{Host};
};

TEST_P(ArchiverByNameTest, DecidesByTheLastExtensionOfTheFileName) {
    const TCompressionObject* object = Table.ArchiverByName(GetParam().Name);
    if (GetParam().Kind == nullptr) {
        EXPECT_EQ(object, nullptr);
    } else {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), *GetParam().Kind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ArchiverByNameTest,
    ::testing::Values(
        // 8.3 names, case ignored.
        TByNameCase{"A.ZIP", &typeid(TPkZipObject)}, TByNameCase{"a.zip", &typeid(TPkZipObject)},
        TByNameCase{"DATA.ARJ", &typeid(TArjObject)}, TByNameCase{"a.Lzh", &typeid(TLhArcObject)},
        TByNameCase{"/home/u/FOO.ZIP", &typeid(TPkZipObject)}, TByNameCase{"NOTES.UUE", nullptr},
        TByNameCase{"README", nullptr}, TByNameCase{"FILE.TXT", nullptr},
        // Only the last extension counts, whole: no part of another one.
        TByNameCase{"x.tar.zoo", &typeid(TZooObject)}, TByNameCase{"photo.zoom.jpg", nullptr},
        TByNameCase{"a.zipx", nullptr}, TByNameCase{"a.zip.bak", nullptr},
        // A folder's dots never count.
        TByNameCase{"/home/u.zip/a.arj", &typeid(TArjObject)},
        TByNameCase{"/srv/x.zoo.d/README", nullptr}, TByNameCase{"/srv/x.zoo/", nullptr},
        // A backslash is a character of a Linux name, not a separator.
        TByNameCase{"C:\\TOOLS.ZIP\\A.ARJ", &typeid(TArjObject)},
        // A name that is only an extension, as DOS read ".ZIP".
        TByNameCase{".zip", &typeid(TPkZipObject)},
        // UUE has no extension: dots alone name nothing.
        TByNameCase{"odd....name", nullptr}, TByNameCase{"trailing...", nullptr},
        TByNameCase{"", nullptr}),
    [](const auto& info) {
        std::string label = "n" + std::to_string(info.index) + "_";
        for (const char c : std::string_view(info.param.Name)) {
            label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return label;
    });

// The menus, New Archive, Convert and the command table all read the kinds:
// their orders and identities must hold together.
TEST(ArchiverKinds, OrdersAndIdentitiesHoldTogether) {
    const auto names = [](auto ids) {
        std::vector<std::string_view> listed;
        for (const TArchiverId id : ids) {
            listed.push_back(KindOf(id).Name);
        }
        return listed;
    };
    EXPECT_EQ(names(NewArchiveKinds()),
              (std::vector<std::string_view>{"ZIP", "LZH", "ZOO", "PAK", "ARJ"}));
    EXPECT_EQ(names(ConvertKinds()),
              (std::vector<std::string_view>{"ARJ", "LZH", "PAK", "ZIP", "ZOO"}));
    for (const TArchiverKind& kind : ArchiverKinds()) {
        SCOPED_TRACE(kind.Name);
        EXPECT_EQ(&KindOf(kind.Id), &kind);
        EXPECT_EQ(ArchiverOfCommand(ArchiverCommandId(kind.Id)), kind.Id);
        // A kind a file name opens can be listed in a pane.
        EXPECT_EQ(kind.Suffixes.empty(), kind.Reader == nullptr);
    }
    EXPECT_EQ(ArchiverOfCommand(0), std::nullopt);
    EXPECT_EQ(ArchiverOfCommand(51), std::nullopt);
}

} // namespace
} // namespace kestra
