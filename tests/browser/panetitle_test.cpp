// Titles that do not fit lose their leading folders, never the last one.

#include "browser/panetitle.h"
#include "panetest.h"

#include <QFontMetrics>
#include <QLabel>

#include <filesystem>

namespace kestra {
namespace {

using namespace test;

struct TTitleCase {
    const char* Text;
    int MaxLength;
    const char* Shown;
};

TEST(ShortenTitle, LeadingFoldersGiveWayOneAtATime) {
    // The full path has 23 characters and fits in 23. At 22 "/windows" gives way, leaving 18; at
    // 17 "/system" goes too, leaving 11. That is the shortest form, kept even for a limit of 1. A
    // path of a single folder, or the root, stays whole whatever the limit.
    const TTitleCase cases[] = {
        {"/windows/system/drivers", 23, "/windows/system/drivers"},
        {"/windows/system/drivers", 22, "/../system/drivers"},
        {"/windows/system/drivers", 18, "/../system/drivers"},
        {"/windows/system/drivers", 17, "/../drivers"},
        {"/windows/system/drivers", 1, "/../drivers"},
        {"/home/ann/archive.zip", 12, "/../archive.zip"},
        {"/a very long folder name", 3, "/a very long folder name"},
        {"/", 0, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " in " << c.MaxLength);
        EXPECT_EQ(ShortenTitle(QString::fromUtf8(c.Text), c.MaxLength), QString::fromUtf8(c.Shown));
    }
}

using PaneTitle = TWindowTest;

// The box holds width / average character width + 1 characters.
TEST_F(PaneTitle, ANarrowPaneShowsTheLastFoldersOfItsPath) {
    const std::string drivers = Folder.File("windows/system/drivers");
    std::filesystem::create_directories(drivers);
    TMainWindow& window = OpenWindow(drivers, Folder.Path);
    TBrowserPane& pane = *window.LeftPane();
    // Measured in the label's own font, so the widths below don't depend on which font is
    // installed.
    const int character =
        pane.findChild<QLabel*>(QStringLiteral("TitleBox"))->fontMetrics().averageCharWidth();
    const struct {
        int Characters;
        const char* Shown;
    } cases[] = {{17, "/../system/drivers"}, {10, "/../drivers"}, {2, "/../drivers"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Characters);
        // Room for 17 character widths holds 17 + 1 = 18 characters, just the length of
        // "/../system/drivers"; 10 holds the 11 of "/../drivers".
        pane.resize(10 + c.Characters * character, pane.height());
        EXPECT_EQ(TitleOf(pane), c.Shown);
    }
    // Widening brings back the whole path, so the shortened title must not replace the stored one.
    pane.resize(2000, pane.height());
    EXPECT_EQ(TitleOf(pane), QString::fromStdString(drivers));
}

} // namespace
} // namespace kestra
