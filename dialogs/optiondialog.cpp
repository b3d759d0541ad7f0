/*
 * Makes the controls of the option dialogs and registers each with AddTransfer as it is made. A
 * derived constructor calls the Add functions in the order of the group's items, places the
 * returned widgets in Layout and ends with AddButtons. The order of the calls, not the place on
 * screen, therefore pairs a control with its item. The free functions NewFrame and NewLabel
 * register nothing.
 */
#include "dialogs/optiondialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestra {

namespace {
// Short fields (a drive, a date, a count) are drawn about as wide as their
// text can be; longer ones take the dialog's width.
constexpr int ShortFieldLength = 8;

// Room for that many wide letters and the frame around them.
int FieldWidth(const QLineEdit& edit, int characters) {
    const QFontMetrics metrics = edit.fontMetrics();
    // A one-character field still gets room for two letters; a six-digit date gets six, plus four
    // spaces for the frame.
    return metrics.horizontalAdvance(QString(std::max(characters, 2), QLatin1Char('W'))) +
           4 * metrics.horizontalAdvance(QLatin1Char(' '));
}
} // namespace

TOptionDialog::TOptionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                             const QString& caption, int helpContext)
    : TTransferDialog(parent, ui, group, caption, helpContext), Layout(new QVBoxLayout(this)) {}

QGroupBox* TOptionDialog::AddRadioRun(const QString& title, std::span<const TControlText> choices) {
    auto* frame = NewFrame(title, {});
    // The frame owns the group, so the two are deleted together.
    auto* run = new QButtonGroup(frame);
    run->setExclusive(true);
    for (const TControlText& choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.Text), frame);
        SetControlId(button, choice.Id);
        run->addButton(button);
        frame->layout()->addWidget(button);
        // Each button takes an item of its own: TExtractDialog's runs of three and two choices use
        // five items in a row.
        AddTransfer(button);
    }
    return frame;
}

QCheckBox* TOptionDialog::AddCheckBox(const TControlText& control) {
    auto* box = new QCheckBox(QString::fromUtf8(control.Text), this);
    SetControlId(box, control.Id);
    AddTransfer(box);
    return box;
}

QLineEdit* TOptionDialog::AddEdit(int id, int maxLength) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    edit->setMaxLength(maxLength);
    // A limit of 8 still gives a fixed width; from 9 on the layout decides.
    if (maxLength <= ShortFieldLength) {
        edit->setFixedWidth(FieldWidth(*edit, maxLength));
    }
    AddTransfer(edit);
    return edit;
}

QGroupBox* NewFrame(const QString& title, std::initializer_list<QWidget*> widgets) {
    // Made without a parent: the caller must add the frame to a layout, which then gives it one.
    auto* frame = new QGroupBox(title);
    auto* layout = new QVBoxLayout(frame);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return frame;
}

QLabel* NewLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace kestra
