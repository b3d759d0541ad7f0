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
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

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

// The buttons of a message box in the order of their row.
std::vector<QMessageBox::StandardButton> ToQtButtons(TButtons buttons) {
    switch (buttons) {
    case TButtons::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case TButtons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case TButtons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case TButtons::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    case TButtons::Ok:
        break;
    }
    return {QMessageBox::Ok};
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

// The bytes of a name as text for an edit field, and the way back. A byte
// that is no part of a UTF-8 character shows as U+FFFD, which stands for
// every such byte alike; so the bytes come back from the text the user
// leaves: what is left unchanged at its start and at its end keeps the
// original bytes, and only what was typed between is UTF-8.
class TOfferedText {
public:
    explicit TOfferedText(std::string_view bytes) : Bytes(bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t length = Utf8Length(bytes, at);
            const QString character = length == 0 ? QString(QChar::ReplacementCharacter)
                                                  : ToQString(bytes.substr(at, length));
            Text += character;
            Starts.insert(Starts.end(), static_cast<std::size_t>(character.size()), at);
            at += std::max<std::size_t>(length, 1);
        }
        Starts.push_back(bytes.size());
    }

    const QString& Offered() const { return Text; }

    std::string Edited(const QString& edited) const {
        const qsizetype most = std::min(Text.size(), edited.size());
        qsizetype prefix = 0;
        while (prefix < most && Text[prefix] == edited[prefix]) {
            ++prefix;
        }
        prefix = CharacterStart(prefix);
        qsizetype suffix = 0;
        while (suffix < most - prefix &&
               Text[Text.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
            ++suffix;
        }
        // A suffix that begins inside a character begins after it.
        const qsizetype suffixStart = Text.size() - suffix;
        suffix -= suffixStart - CharacterStart(suffixStart);
        const std::size_t tail = Starts[static_cast<std::size_t>(Text.size() - suffix)];
        return std::string(Bytes.substr(0, Starts[static_cast<std::size_t>(prefix)])) +
               edited.mid(prefix, edited.size() - prefix - suffix).toStdString() +
               std::string(Bytes.substr(tail));
    }

private:
    // The length of the UTF-8 character at bytes[at], 0 when there is none
    // (a stray, overlong, surrogate or out-of-range sequence).
    static std::size_t Utf8Length(std::string_view bytes, std::size_t at) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const unsigned char lead = byte(at);
        if (lead < 0x80) {
            return 1;
        }
        std::size_t length = 0;
        unsigned char low = 0x80; // the bounds of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            return 0;
        }
        if (bytes.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) {
            return 0;
        }
        for (std::size_t i = 2; i < length; ++i) {
            if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
                return 0;
            }
        }
        return length;
    }

    // Unit i, moved back to the first unit of its character: a character
    // outside the basic plane takes two.
    qsizetype CharacterStart(qsizetype i) const {
        while (i > 0 && i < Text.size() &&
               Starts[static_cast<std::size_t>(i)] == Starts[static_cast<std::size_t>(i - 1)]) {
            --i;
        }
        return i;
    }

    std::string_view Bytes;
    QString Text;
    std::vector<std::size_t> Starts; // the first byte of each unit's character; then the end
};

void Preselect(QLineEdit& edit, TPreselect preselect) {
    const qsizetype dot = edit.text().lastIndexOf(QLatin1Char('.'));
    if (preselect == TPreselect::NameWithoutExtension && dot > 0) {
        edit.setSelection(0, static_cast<int>(dot));
    } else {
        edit.selectAll();
    }
}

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

// The progress of long work: what is being done, a bar and Cancel. It
// has no timer of its own: only a report shows it, so that it never comes
// up over a question. Enter does not cancel: a key meant for a question
// that has just closed must not end the work.
class TProgressWindow : public QDialog {
public:
    TProgressWindow(QWidget* owner, const QString& caption)
        : QDialog(owner), Label(new QLabel(this)), Bar(new QProgressBar(this)) {
        setObjectName(QStringLiteral("Progress"));
        setWindowTitle(caption);
        // While the work runs the main window paints but takes no command,
        // and the work goes on only in the reports, so no handler runs
        // inside another.
        setWindowModality(Qt::WindowModal);
        Label->setTextFormat(Qt::PlainText);
        Label->setMinimumWidth(LabelWidth);
        Bar->setRange(0, ProgressSteps);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        cancel->setAutoDefault(false);
        cancel->setDefault(false);
        connect(buttons, &QDialogButtonBox::rejected, this, &TProgressWindow::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Label);
        layout->addWidget(Bar);
        layout->addWidget(buttons);
    }

    void Show(const QString& name, const QString& counts, int step) {
        // A long name would widen the window with every file.
        Label->setText(Label->fontMetrics().elidedText(name, Qt::ElideMiddle, LabelWidth) +
                       QLatin1Char('\n') + counts);
        Bar->setValue(step);
    }

    bool Cancelled() const { return IsCancelled; }

    // Cancel, Escape and the window's close button: the window stays until
    // the work has stopped.
    void reject() override { IsCancelled = true; }

private:
    static constexpr int LabelWidth = 400;
    QLabel* Label;
    QProgressBar* Bar;
    bool IsCancelled = false;
};

// Everything that asks the user something, while work may be in progress:
// the progress window steps aside, since it would cover the question and
// take its keys, and its clock stops, so that the time spent answering
// does not count as work. The question is answered under the arrow,
// whatever wait it interrupts.
class TQtUserInterface::TAsking {
public:
    explicit TAsking(TQtUserInterface& ui) : Ui(ui), Asked(std::chrono::steady_clock::now()) {
        if (Ui.Progress) {
            Ui.Progress->hide();
        }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~TAsking() {
        QApplication::restoreOverrideCursor();
        Ui.WorkStart += std::chrono::steady_clock::now() - Asked;
    }
    TAsking(const TAsking&) = delete;
    TAsking& operator=(const TAsking&) = delete;

private:
    TQtUserInterface& Ui;
    const std::chrono::steady_clock::time_point Asked;
};

TQtUserInterface::TQtUserInterface(QWidget* owner, const std::string& programDirectory)
    : Owner(owner), ProgramDirectory(programDirectory) {}

TQtUserInterface::~TQtUserInterface() = default;

void TQtUserInterface::BeginProgress(std::string_view caption, std::uint64_t totalItems,
                                     std::uint64_t totalBytes) {
    TotalItems = totalItems;
    TotalBytes = totalBytes;
    Progress = std::make_unique<TProgressWindow>(Owner, ToQString(caption));
    WorkStart = std::chrono::steady_clock::now();
}

bool TQtUserInterface::ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                                      std::string_view currentName) {
    Progress->Show(ToQString(currentName),
                   QStringLiteral("%1 of %2 files, %3 of %4 bytes")
                       .arg(itemsDone)
                       .arg(TotalItems)
                       .arg(bytesDone)
                       .arg(TotalBytes),
                   TotalBytes != 0 ? ProgressStep(bytesDone, TotalBytes)
                                   : ProgressStep(itemsDone, TotalItems));
    if (!Progress->isVisible() && std::chrono::steady_clock::now() - WorkStart >= ProgressDelay) {
        Progress->show();
    }
    QCoreApplication::processEvents();
    return Progress->Cancelled();
}

void TQtUserInterface::EndProgress() {
    Progress.reset();
}

std::string TQtUserInterface::ProgressCaption() const {
    return Progress ? Progress->windowTitle().toStdString() : std::string();
}

// The text is shown as written: a file's name is no markup.
int TQtUserInterface::MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                                 TButtons buttons, TDefaultButton defaultButton) {
    const TAsking asking(*this);
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    Owner);
    box.setTextFormat(Qt::PlainText);
    const std::vector<QMessageBox::StandardButton> row = ToQtButtons(buttons);
    for (const QMessageBox::StandardButton button : row) {
        box.addButton(button);
    }
    const auto chosen = static_cast<std::size_t>(defaultButton);
    box.setDefaultButton(row[chosen < row.size() ? chosen : 0]);
    return ToButtonId(box.exec());
}

void TQtUserInterface::Beep() {
    QApplication::beep();
}

std::optional<std::string> TQtUserInterface::InputDialog(std::string_view caption,
                                                         std::string_view prompt,
                                                         std::string_view initialText,
                                                         std::size_t maxLength, bool isSecret,
                                                         TPreselect preselect) {
    const TAsking asking(*this);
    const TOfferedText offered(initialText);
    QDialog dialog(Owner);
    dialog.setWindowTitle(ToQString(caption));
    auto* label = new QLabel(ToQString(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(offered.Offered(), &dialog);
    edit->setObjectName(QStringLiteral("InputText"));
    edit->setMaxLength(static_cast<int>(maxLength));
    if (isSecret) {
        edit->setEchoMode(QLineEdit::Password);
    }
    Preselect(*edit, preselect);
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
    return offered.Edited(edit->text());
}

bool TQtUserInterface::OptionDialog(TOptionGroup& group) {
    const TAsking asking(*this);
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
