#pragma once

// The user interface of the drivers and operations, shown in Qt's widgets
// over the main window.

#include "drivers/userinterface.h"

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kestra {

// Runs one option dialog modally over parent on group; true on OK.
using TOptionDialogRunner = std::function<bool(QWidget* parent, TOptionGroup& group)>;

class TQtUserInterface : public TUserInterface {
public:
    explicit TQtUserInterface(QWidget* owner) : Owner(owner) {}

    // Makes dialogName known to OptionDialog.
    void RegisterOptionDialog(std::string dialogName, TOptionDialogRunner runner);

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                   TButtons buttons) override;
    void Beep() override;
    std::optional<std::string> InputDialog(std::string_view caption, std::string_view prompt,
                                           std::string_view initialText, std::size_t maxLength,
                                           bool isSecret) override;
    bool OptionDialog(TOptionGroup& group) override;
    void SetWaitCursor(bool waiting) override;
    void ShowHelp(std::string_view helpFile, int context) override;

private:
    QWidget* Owner;
    std::map<std::string, TOptionDialogRunner, std::less<>> OptionDialogs;
    bool Waiting = false;
};

} // namespace kestra
