// Each driver's options popup against what the driver does with its ids: the
// menu bar is built from these tables, so an item the driver does not handle,
// or a toggle without its item, would be a dead or a missing menu entry.

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"

#include "archivertest.h"

#include <map>
#include <set>
#include <span>

namespace kestra {
namespace {

struct TPopupCase {
    const char* Label;
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    std::span<const TPopupItem> Items;
};

void PrintTo(const TPopupCase& c, std::ostream* out) {
    *out << c.Label;
}

template <class TObject> TPopupCase Case(const char* label) {
    return {label, [](TDriverHost& host) { return std::make_unique<TObject>(host); },
            TObject::PopupItems};
}

using TMarks = std::map<int, bool>;

TMarks MarksOf(const std::vector<std::pair<int, bool>>& checkMarks) {
    return TMarks(checkMarks.begin(), checkMarks.end());
}

class PopupTest : public ::testing::TestWithParam<TPopupCase> {
protected:
    test::TBench<TCompressionObject> Bench;
    std::unique_ptr<TCompressionObject> Object = GetParam().Make(Bench.Host);

    TMarks CurrentMarks() {
        Bench.User.CheckMarks.clear();
        Object->UpdateMenuChecks();
        return MarksOf(Bench.User.CheckMarks);
    }
};

// A dialog item opens one dialog and marks nothing; a toggle item inverts its
// own check mark and no other, and opens no dialog.
TEST_P(PopupTest, EachItemDoesWhatItsKindSays) {
    std::set<int> ids;
    for (const TPopupItem& item : GetParam().Items) {
        if (item.Kind == TPopupItem::Separator) {
            continue;
        }
        SCOPED_TRACE(item.Text);
        EXPECT_TRUE(ids.insert(item.CommandId).second) << "id twice: " << item.CommandId;
        TMarks expected = CurrentMarks();
        Bench.User.Dialogs.clear();
        Bench.User.CheckMarks.clear();

        Object->OptionsDialog(item.CommandId);

        if (item.Kind == TPopupItem::Dialog) {
            EXPECT_EQ(Bench.User.Dialogs.size(), 1u);
            EXPECT_TRUE(Bench.User.CheckMarks.empty());
        } else {
            EXPECT_TRUE(Bench.User.Dialogs.empty());
            ASSERT_TRUE(expected.contains(item.CommandId));
            expected[item.CommandId] = !expected[item.CommandId];
            EXPECT_EQ(MarksOf(Bench.User.CheckMarks), expected);
        }
    }
}

// Every check mark the driver sets has its toggle item, and no more.
TEST_P(PopupTest, ToggleItemsAreTheDriversCheckMarks) {
    std::set<int> toggleItems;
    for (const TPopupItem& item : GetParam().Items) {
        if (item.Kind == TPopupItem::Toggle) {
            toggleItems.insert(item.CommandId);
        }
    }
    std::set<int> marked;
    for (const auto& [id, checked] : CurrentMarks()) {
        marked.insert(id);
    }
    EXPECT_EQ(marked, toggleItems);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PopupTest,
                         ::testing::Values(Case<TPkZipObject>("PkZip"), Case<TLhArcObject>("LhArc"),
                                           Case<TZooObject>("Zoo"), Case<TPakObject>("Pak"),
                                           Case<TArjObject>("Arj"), Case<TUueObject>("Uue")),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
