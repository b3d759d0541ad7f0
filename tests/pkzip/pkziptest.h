#pragma once

// What the PKZIP tests share: a user who also answers option dialogs, a
// settings file in a fresh folder, and reading files back.

#include "drivers/pkzipobject.h"

#include "../drivers/scripteduser.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace kestra::test {

// What the user leaves in the dialog's controls, item by item.
using TDialogValue = std::variant<bool, std::string>;

struct TDialogAnswer {
    bool Ok = false;
    std::vector<TDialogValue> Values; // one per item of the group
};

struct TShownDialog {
    TDialogId Dialog;
    std::vector<TTransferItem> Items;
};

// Option dialogs are answered from a queue, as a dialog would: OK copies the
// values into the group's items, Cancel touches nothing. With no answer left
// the dialog is cancelled.
class TDialogUser : public TScriptedUser {
public:
    std::deque<TDialogAnswer> DialogAnswers;
    std::vector<TShownDialog> Dialogs;

    bool OptionDialog(TOptionGroup& group) override {
        Dialogs.push_back({group.Dialog, group.Items});
        if (DialogAnswers.empty()) {
            return false;
        }
        const TDialogAnswer answer = std::move(DialogAnswers.front());
        DialogAnswers.pop_front();
        if (!answer.Ok) {
            return false;
        }
        EXPECT_EQ(answer.Values.size(), group.Items.size()) << DialogName(group.Dialog);
        for (std::size_t i = 0; i < answer.Values.size() && i < group.Items.size(); ++i) {
            Transfer(answer.Values[i], group.Items[i]);
        }
        return true;
    }

private:
    static void Transfer(const TDialogValue& value, const TTransferItem& item) {
        if (bool* const* flag = std::get_if<bool*>(&item);
            flag && std::holds_alternative<bool>(value)) {
            **flag = std::get<bool>(value);
        } else if (TTextOption* const* text = std::get_if<TTextOption*>(&item);
                   text && std::holds_alternative<std::string>(value)) {
            (*text)->Text = std::get<std::string>(value);
        } else {
            ADD_FAILURE() << "a dialog value of the wrong kind for its item";
        }
    }
};

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class PkZipTest : public ::testing::Test {
protected:
    TDialogUser User;
    TTempFolder Folder;
    std::string SettingsFile = Folder.File("kestra.ini");
    TDriverHost Host{User, User, SettingsFile};

    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile) << text; }
};

} // namespace kestra::test
