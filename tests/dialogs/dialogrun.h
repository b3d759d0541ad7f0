#pragma once

// Running the option dialogs as a driver does, through the table by id,
// with a scripted user: a script acts on the open dialog by clicking and
// typing into its controls, found by their ids.

#include "drivers/userinterface.h"

#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QDialog;

namespace kestra::test {

struct TShownMessage {
    std::string Text;
    std::string Caption;
    TIcon Icon;
    TButtons Buttons;

    bool operator==(const TShownMessage&) const = default;
};

// Records what the dialogs show through the interface they are given.
class TRecordingUser : public TUserInterface {
public:
    std::vector<TShownMessage> Messages;
    int Beeps = 0;
    std::vector<std::pair<std::string, int>> HelpPages;

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                   TButtons buttons) override;
    void Beep() override { ++Beeps; }
    std::optional<std::string> InputDialog(std::string_view, std::string_view, std::string_view,
                                           std::size_t, bool) override {
        return std::nullopt;
    }
    bool OptionDialog(TOptionGroup&) override { return false; }
    void SetWaitCursor(bool) override {}
    void ShowHelp(std::string_view helpFile, int context) override {
        HelpPages.emplace_back(helpFile, context);
    }
};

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

// The control with id, or a failed expectation and none.
template <class Control> Control* FindControl(QDialog& dialog, int id);

void Click(QDialog& dialog, int id);
// Empties the edit field id and types text into it key by key.
void Type(QDialog& dialog, int id, const QString& text);
QString TextOf(QDialog& dialog, int id);
bool IsChecked(QDialog& dialog, int id);

} // namespace kestra::test
