#pragma once

// The user interface of the drivers and operations, shown in Qt's widgets
// over the main window.

#include "drivers/userinterface.h"

#include <memory>
#include <string>

class QWidget;

namespace kestra {

class THelpWindow;

class TQtUserInterface : public TUserInterface {
public:
    // Help pages come from the help folder of programDirectory, which the
    // caller keeps (Path Setup may change it).
    TQtUserInterface(QWidget* owner, const std::string& programDirectory);
    ~TQtUserInterface() override;

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                   TButtons buttons) override;
    void Beep() override;
    std::optional<std::string> InputDialog(std::string_view caption, std::string_view prompt,
                                           std::string_view initialText, std::size_t maxLength,
                                           bool isSecret) override;
    bool OptionDialog(TOptionGroup& group) override;
    void SetWaitCursor(bool waiting) override;
    void ShowHelp(std::string_view helpFile, int context) override;
    // The help window goes with the window that owns it.
    void CloseHelp();

private:
    QWidget* Owner;
    const std::string& ProgramDirectory;
    std::unique_ptr<THelpWindow> Help;
    int WaitDepth = 0; // the wait cursor scopes open now
};

} // namespace kestra
