#include "dialogs/transferdialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kestra {

namespace {
constexpr const char* HelpFile = "kestra.hlp";
constexpr int HelpButtonId = 998;
} // namespace

void SetControlId(QWidget* widget, int id) {
    widget->setObjectName(QString::number(id));
}

TTransferDialog::TTransferDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                                 const QString& caption, int helpContext)
    : QDialog(parent), Ui(ui), Group(group), HelpContext(helpContext) {
    setWindowTitle(caption);
}

bool TTransferDialog::Execute() {
    if (!Matches()) {
        return false; // shown on options it cannot hold, the dialog would lose them
    }
    TransferIn();
    // Modal to its owner only: the help window that its Help button opens
    // must take the user's clicks while the dialog is open.
    setWindowModality(Qt::WindowModal);
    return exec() == QDialog::Accepted;
}

// The group and the controls pair up in order, a flag for each button and a
// text for each edit field. A group of another shape is a programming error
// that must not reach the user's options.
bool TTransferDialog::Matches() const {
    if (Controls.size() != Group.Items.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (std::holds_alternative<QAbstractButton*>(Controls[i]) !=
            std::holds_alternative<bool*>(Group.Items[i])) {
            return false;
        }
    }
    return true;
}

void TTransferDialog::AddTransfer(QAbstractButton* button) {
    Controls.emplace_back(button);
}

void TTransferDialog::AddTransfer(QLineEdit* edit) {
    Controls.emplace_back(edit);
}

void TTransferDialog::AddButtons(QBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(QDialogButtonBox::Ok), 1);
    SetControlId(buttons->addButton(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &TTransferDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TTransferDialog::reject);
    if (HelpContext != 0) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        SetControlId(help, HelpButtonId);
        connect(help, &QPushButton::clicked, this, [this] { Ui.ShowHelp(HelpFile, HelpContext); });
    }
    layout->addWidget(buttons);
}

void TTransferDialog::accept() {
    if (!CanClose()) {
        return;
    }
    TransferOut();
    QDialog::accept();
}

void TTransferDialog::TransferIn() {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (auto* button = std::get_if<QAbstractButton*>(&Controls[i])) {
            (*button)->setChecked(*std::get<bool*>(Group.Items[i]));
        } else {
            const TTextOption* text = std::get<TTextOption*>(Group.Items[i]);
            QLineEdit* edit = std::get<QLineEdit*>(Controls[i]);
            // A dialog may hold a field narrower than its group's text.
            edit->setMaxLength(std::min(edit->maxLength(), static_cast<int>(text->MaxLength)));
            edit->setText(QString::fromStdString(text->Text));
        }
    }
}

void TTransferDialog::TransferOut() {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (auto* button = std::get_if<QAbstractButton*>(&Controls[i])) {
            *std::get<bool*>(Group.Items[i]) = (*button)->isChecked();
        } else {
            std::get<TTextOption*>(Group.Items[i])->Text =
                std::get<QLineEdit*>(Controls[i])->text().toStdString();
        }
    }
}

} // namespace kestra
