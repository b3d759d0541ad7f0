#pragma once

// Running the option dialogs as a driver does, through the table by id,
// with a scripted user: a script acts on the open dialog by clicking and
// typing into its controls, found by their ids.

#include "drivers/userinterface.h"
#include "support/scripteddialog.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QDialog;

namespace kestra::test {

// An option group as a driver holds it: its flags first, then its texts,
// which is the shape of every group these dialogs edit.
class TTestGroup {
public:
    // flags: one '0' or '1' per flag; texts: each text field's value and width.
    TTestGroup(TDialogId dialog, std::string_view flags, std::vector<TTextOption> texts = {});
    TTestGroup(const TTestGroup&) = delete;
    TTestGroup& operator=(const TTestGroup&) = delete;

    std::string Flags() const;
    std::vector<std::string> Texts() const;

    TOptionGroup Group;

private:
    std::deque<bool> FlagValues;
    std::deque<TTextOption> TextValues;
};

struct TDialogRun {
    bool Accepted = false;
    // OK did not close it: the run ended with Cancel.
    bool StayedOpen = false;
};

// Runs group's dialog and, once it shows, script on it. A dialog that the
// script leaves open is closed with Cancel.
TDialogRun RunDialog(TUserInterface& ui, TOptionGroup& group,
                     const std::function<void(QDialog&)>& script);

} // namespace kestra::test
