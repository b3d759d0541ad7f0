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
    std::vector<std::string> Opened;
    std::vector<std::string> Accepted;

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

template <class T> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<T>(host);
}

const TDriverDialogs DriverDialogs[] = {
    {"PKZIP", Make<TPkZipObject>, {302, 303, 305, 306, 308, 309, 401, 403, 500}},
    {"ARJ", Make<TArjObject>, {302, 303, 305, 306, 308, 309, 401, 403}},
    {"LHArc", Make<TLhArcObject>, {305, 308, 309, 401}},
    {"ZOO", Make<TZooObject>, {308, 401}},
    {"PAK", Make<TPakObject>, {308, 309, 317, 401, 406}},
    {"UUE", Make<TUueObject>, {601}},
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
                << user.Opened.back() << " did not open on the driver's group";
        }
    }
}

} // namespace
} // namespace kestra::test
