// Each driver builds the option group of a dialog from its own fields, and
// each dialog declares its controls: the two must agree in count, kind and
// order, or the dialog refuses to open. Here every dialog command of every
// driver opens its real dialog, which is closed with OK.

#include "dialogrun.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestra::test {
namespace {

class TOkUser : public TScriptedUser {
public:
    std::vector<TDialogId> Opened;
    std::vector<TDialogId> Accepted;

    bool OptionDialog(TOptionGroup& group) override {
        Opened.push_back(group.Dialog);
        const TDialogRun run = RunDialog(*this, group, [](QDialog& dialog) { Click(dialog, 1); });
        if (run.Accepted) {
            Accepted.push_back(group.Dialog);
        }
        return run.Accepted;
    }
};

struct TDriverDialogs {
    const char* Driver;
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    std::vector<int> DialogCommands;
};

// The dialog items of the driver's options popup, as the menu bar shows them.
template <class T> TDriverDialogs Driver(const char* name) {
    TDriverDialogs driver{name, [](TDriverHost& host) { return std::make_unique<T>(host); }, {}};
    for (const TPopupItem& item : T::PopupItems) {
        if (item.Kind == TPopupItem::Dialog) {
            driver.DialogCommands.push_back(item.CommandId);
        }
    }
    return driver;
}

const TDriverDialogs DriverDialogs[] = {
    Driver<TPkZipObject>("PKZIP"), Driver<TArjObject>("ARJ"), Driver<TLhArcObject>("LHArc"),
    Driver<TZooObject>("ZOO"),     Driver<TPakObject>("PAK"), Driver<TUueObject>("UUE"),
};

TEST(DriverGroups, EveryDialogCommandOpensADialogOfItsGroupsShape) {
    TTempFolder folder;
    for (const auto& driver : DriverDialogs) {
        TOkUser user;
        TDriverHost host{user, user, folder.File("kestra.ini")};
        auto object = driver.Make(host);
        for (const int id : driver.DialogCommands) {
            SCOPED_TRACE(testing::Message() << driver.Driver << " command " << id);
            const std::size_t opened = user.Opened.size();
            object->OptionsDialog(id);
            ASSERT_EQ(user.Opened.size(), opened + 1) << "no dialog was asked for";
            EXPECT_EQ(user.Accepted.size(), user.Opened.size())
                << DialogName(user.Opened.back()) << " did not open on the driver's group";
        }
    }
}

} // namespace
} // namespace kestra::test
