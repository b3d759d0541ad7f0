/*
 * Drives modal dialogs from inside their own event loop. WhileDialogRuns starts a polling timer
 * and then calls the blocking command; the timer's ticks, delivered by the dialog's loop, find the
 * first dialog, queue the script on it and cancel each further dialog. The script works through
 * Click, Type, TextOf and IsChecked, which look controls up by object name with FindControl.
 */
#include "scripteddialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kestra::test {

namespace {

constexpr int PollMilliseconds = 10;

} // namespace

QDialog* ShownDialog() {
    // The modal dialog comes first: when a message box covers the scripted dialog both are
    // visible, and the box is the one that blocks.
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

TScriptedRun WhileDialogRuns(const std::function<void()>& run,
                             const std::function<void(QDialog&)>& script) {
    TScriptedRun result;
    const QDialog* scripted = nullptr; // while the script runs on it
    QTimer watcher;
    watcher.setInterval(PollMilliseconds);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QDialog* dialog = ShownDialog();
        // Ticks go on while the script is pending or running; without this test its own dialog
        // would be taken for a second one and cancelled.
        if (dialog == nullptr || dialog == scripted) {
            return;
        }
        if (result.Opened) {
            // The caption is recorded, then the dialog is rejected so that whatever waits in its
            // event loop can go on.
            result.OtherDialogs.push_back(dialog->windowTitle().toStdString());
            dialog->reject();
            return;
        }
        result.Opened = true;
        scripted = dialog;
        // Out of this timer's slot: Qt does not fire a timer again while its
        // slot runs, and the watcher must see the dialogs the script opens.
        QMetaObject::invokeMethod(
            dialog,
            [&, dialog] {
                script(*dialog);
                scripted = nullptr;
                // Read before reject, which hides the dialog.
                result.StayedOpen = dialog->isVisible();
                if (result.StayedOpen) {
                    dialog->reject();
                }
            },
            Qt::QueuedConnection);
    });
    // Started before run, which does not return until the dialog has closed.
    watcher.start();
    run();
    return result;
}

template <class Control> Control* FindControl(QDialog& dialog, int id) {
    // An id is matched as its decimal text: id 101 finds the child whose object name is "101".
    auto* control = dialog.findChild<Control*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "no control " << id << " in "
                                << dialog.windowTitle().toStdString();
    return control;
}

// The template's body is in this source file, so each control type used elsewhere needs an
// instantiation here, or it will not link.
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
