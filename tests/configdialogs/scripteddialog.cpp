#include "scripteddialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace kestra::test {

namespace {

constexpr int PollMilliseconds = 10;

QDialog* ShownDialog() {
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

TScriptedRun WhileDialogRuns(const std::function<void()>& run,
                             const std::function<void(QDialog&)>& script) {
    TScriptedRun result;
    const QDialog* scripted = nullptr; // while the script runs on it
    QTimer watcher;
    watcher.setInterval(PollMilliseconds);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QDialog* dialog = ShownDialog();
        if (dialog == nullptr || dialog == scripted) {
            return;
        }
        if (result.Opened) {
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
                result.StayedOpen = dialog->isVisible();
                if (result.StayedOpen) {
                    dialog->reject();
                }
            },
            Qt::QueuedConnection);
    });
    watcher.start();
    run();
    return result;
}

} // namespace kestra::test
