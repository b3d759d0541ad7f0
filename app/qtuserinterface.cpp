#include "app/qtuserinterface.h"

#include "app/helpwindow.h"
#include "dialogs/optiondialogs.h"
#include "shell/shellpaths.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <algorithm>

namespace kestra {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon ToQtIcon(TIcon icon) {
    switch (icon) {
    case TIcon::Information:
        return QMessageBox::Information;
    case TIcon::Exclamation:
        return QMessageBox::Warning;
    case TIcon::Question:
        return QMessageBox::Question;
    case TIcon::Stop:
        return QMessageBox::Critical;
    case TIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(TButtons buttons) {
    switch (buttons) {
    case TButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case TButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

int ToButtonId(int qtButton) {
    switch (qtButton) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Retry:
        return IDRETRY;
    default:
        return IDCANCEL; // also a box closed by its window's close button
    }
}

// A question is answered under the arrow, whatever wait it interrupts.
class TArrowWhileAsking {
public:
    TArrowWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~TArrowWhileAsking() { QApplication::restoreOverrideCursor(); }
    TArrowWhileAsking(const TArrowWhileAsking&) = delete;
    TArrowWhileAsking& operator=(const TArrowWhileAsking&) = delete;
};

// The bar's steps: bytes can outgrow the int a progress bar counts in.
constexpr int ProgressSteps = 1000;

int ProgressStep(std::uint64_t done, std::uint64_t total) {
    // A file that grew while it was copied must not run the bar past its end.
    return total == 0
               ? ProgressSteps
               : std::min(ProgressSteps,
                          static_cast<int>(static_cast<double>(done) / total * ProgressSteps));
}

} // namespace

TQtUserInterface::TQtUserInterface(QWidget* owner, const std::string& programDirectory)
    : Owner(owner), ProgramDirectory(programDirectory) {}

TQtUserInterface::~TQtUserInterface() = default;

// Window-modal: while the work runs, the main window paints but takes no
// command, and the work goes on only in ReportProgress, so no handler runs
// inside another.
void TQtUserInterface::BeginProgress(std::string_view caption, std::uint64_t totalItems,
                                     std::uint64_t totalBytes) {
    TotalItems = totalItems;
    TotalBytes = totalBytes;
    Progress = std::make_unique<QProgressDialog>(Owner);
    Progress->setWindowTitle(ToQString(caption));
    Progress->setWindowModality(Qt::WindowModal);
    Progress->setAutoReset(false);
    Progress->setAutoClose(false);
    Progress->setMinimumDuration(static_cast<int>(ProgressDelay.count()));
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0); // starts the delay
}

bool TQtUserInterface::ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                                      std::string_view currentName) {
    Progress->setLabelText(QStringLiteral("%1\n%2 of %3 files, %4 of %5 bytes")
                               .arg(ToQString(currentName))
                               .arg(itemsDone)
                               .arg(TotalItems)
                               .arg(bytesDone)
                               .arg(TotalBytes));
    Progress->setValue(TotalBytes != 0 ? ProgressStep(bytesDone, TotalBytes)
                                       : ProgressStep(itemsDone, TotalItems));
    QCoreApplication::processEvents();
    return Progress->wasCanceled();
}

void TQtUserInterface::EndProgress() {
    Progress.reset();
}

int TQtUserInterface::MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                                 TButtons buttons) {
    const TArrowWhileAsking arrow;
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), ToQtButtons(buttons),
                    Owner);
    return ToButtonId(box.exec());
}

void TQtUserInterface::Beep() {
    QApplication::beep();
}

std::optional<std::string> TQtUserInterface::InputDialog(std::string_view caption,
                                                         std::string_view prompt,
                                                         std::string_view initialText,
                                                         std::size_t maxLength, bool isSecret) {
    const TArrowWhileAsking arrow;
    QDialog dialog(Owner);
    dialog.setWindowTitle(ToQString(caption));
    auto* label = new QLabel(ToQString(prompt), &dialog);
    auto* edit = new QLineEdit(ToQString(initialText), &dialog);
    edit->setObjectName(QStringLiteral("InputText"));
    edit->setMaxLength(static_cast<int>(maxLength));
    if (isSecret) {
        edit->setEchoMode(QLineEdit::Password);
    }
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return edit->text().toStdString();
}

bool TQtUserInterface::OptionDialog(TOptionGroup& group) {
    const auto& dialogs = OptionDialogs();
    const auto found = dialogs.find(group.Dialog);
    return found != dialogs.end() && found->second(Owner, *this, group);
}

// Waits nest: a refresh inside an operation ends its own wait, not the
// operation's. An end without a start is ignored.
void TQtUserInterface::SetWaitCursor(bool waiting) {
    if (waiting) {
        if (WaitDepth++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (WaitDepth > 0 && --WaitDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void TQtUserInterface::ShowHelp(std::string_view helpFile, int context) {
    if (!Help) {
        Help = std::make_unique<THelpWindow>();
    }
    Help->ShowPage(JoinPath(ProgramDirectory, "help"), helpFile, context);
}

void TQtUserInterface::CloseHelp() {
    if (Help) {
        Help->close();
    }
}

} // namespace kestra
