#include "dialogrun.h"

#include "dialogs/optiondialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kestra::test {

int TRecordingUser::MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                               TButtons buttons) {
    Messages.push_back({std::string(text), std::string(caption), icon, buttons});
    return IDOK;
}

TTestGroup::TTestGroup(TDialogId dialog, std::string_view flags, std::vector<TTextOption> texts)
    : TextValues(texts.begin(), texts.end()) {
    Group.Dialog = dialog;
    for (char flag : flags) {
        Group.Items.emplace_back(&FlagValues.emplace_back(flag == '1'));
    }
    for (TTextOption& text : TextValues) {
        Group.Items.emplace_back(&text);
    }
}

std::string TTestGroup::Flags() const {
    std::string flags;
    for (bool flag : FlagValues) {
        flags += flag ? '1' : '0';
    }
    return flags;
}

std::vector<std::string> TTestGroup::Texts() const {
    std::vector<std::string> texts;
    for (const TTextOption& text : TextValues) {
        texts.push_back(text.Text);
    }
    return texts;
}

namespace {

QDialog* OpenDialog() {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        return modal;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

TDialogRun RunDialog(TUserInterface& ui, TOptionGroup& group,
                     const std::function<void(QDialog&)>& script) {
    const auto& dialogs = OptionDialogs();
    const auto runner = dialogs.find(group.Dialog);
    if (runner == dialogs.end()) {
        ADD_FAILURE() << "no dialog " << DialogName(group.Dialog);
        return {};
    }
    TDialogRun run;
    QTimer::singleShot(0, [&] {
        QDialog* dialog = OpenDialog();
        if (dialog == nullptr) {
            ADD_FAILURE() << DialogName(group.Dialog) << " did not open";
            return;
        }
        script(*dialog);
        run.StayedOpen = dialog->isVisible();
        if (run.StayedOpen) {
            Click(*dialog, 2);
        }
        if (dialog->isVisible()) {
            dialog->reject(); // no working Cancel: already a failure, but no hang
        }
    });
    run.Accepted = runner->second(nullptr, ui, group);
    return run;
}

template <class Control> Control* FindControl(QDialog& dialog, int id) {
    auto* control = dialog.findChild<Control*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "no control " << id << " in "
                                << dialog.windowTitle().toStdString();
    return control;
}

template QAbstractButton* FindControl<QAbstractButton>(QDialog&, int);
template QLineEdit* FindControl<QLineEdit>(QDialog&, int);

void Click(QDialog& dialog, int id) {
    if (auto* button = FindControl<QAbstractButton>(dialog, id)) {
        button->click();
    }
}

void Type(QDialog& dialog, int id, const QString& text) {
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

QString TextOf(QDialog& dialog, int id) {
    auto* edit = FindControl<QLineEdit>(dialog, id);
    return edit != nullptr ? edit->text() : QString();
}

bool IsChecked(QDialog& dialog, int id) {
    auto* button = FindControl<QAbstractButton>(dialog, id);
    return button != nullptr && button->isChecked();
}

} // namespace kestra::test
