#pragma once

// The user interface of the drivers and operations, shown in Qt's widgets
// over the main window.

#include "drivers/userinterface.h"

#include <chrono>
#include <memory>
#include <string>

class QWidget;

namespace kestra {

class THelpWindow;
class TProgressWindow;

class TQtUserInterface : public TUserInterface {
public:
    // Help pages come from the help folder of programDirectory, which the
    // caller keeps (Path Setup may change it).
    TQtUserInterface(QWidget* owner, const std::string& programDirectory);
    ~TQtUserInterface() override;

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon, TButtons buttons,
                   TDefaultButton defaultButton = TDefaultButton::First) override;
    void Beep() override;
    std::optional<std::string> InputDialog(std::string_view caption, std::string_view prompt,
                                           std::string_view initialText, std::size_t maxLength,
                                           bool isSecret,
                                           TPreselect preselect = TPreselect::WholeText) override;
    bool OptionDialog(TOptionGroup& group) override;
    void SetWaitCursor(bool waiting) override;
    void ShowHelp(std::string_view helpFile, int context) override;
    // The help window goes with the window that owns it.
    void CloseHelp();

    // The progress window shows once the work has run this long, the time
    // spent on questions not counted; quick work never flashes one. It
    // shows only from a report, and steps aside while a question is open.
    void BeginProgress(std::string_view caption, std::uint64_t totalItems,
                       std::uint64_t totalBytes) override;
    bool ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                        std::string_view currentName) override;
    void EndProgress() override;
    void SetProgressDelay(std::chrono::milliseconds delay) { ProgressDelay = delay; }
    // From the beginning of a progress to its end: the events its reports
    // pump may bring another command, which must wait.
    bool InProgress() const { return Progress != nullptr; }
    // The caption of the progress that runs now.
    std::string ProgressCaption() const;

private:
    class TAsking;

    QWidget* Owner;
    const std::string& ProgramDirectory;
    std::unique_ptr<THelpWindow> Help;
    int WaitDepth = 0; // the wait cursor scopes open now
    std::unique_ptr<TProgressWindow> Progress;
    std::uint64_t TotalItems = 0;
    std::uint64_t TotalBytes = 0;
    std::chrono::milliseconds ProgressDelay{500};
    // When the work would have begun had no question interrupted it.
    std::chrono::steady_clock::time_point WorkStart;
};

} // namespace kestra
