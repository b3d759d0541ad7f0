#include "app/kestraapp.h"

#include "app/kestrasettings.h"
#include "app/mainwindow.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <QIcon>

namespace kestra {

TKestraApp::TKestraApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kestra"));
    setApplicationVersion(QString::fromLatin1(KestraVersion));
    // The Wayland compositor finds the window's icon and entry by this name;
    // an X window manager takes the icon from the window.
    setDesktopFileName(QStringLiteral("kestra"));
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("kestra"), QIcon(QStringLiteral(":/icons/kestra.svg"))));
}

TKestraApp::~TKestraApp() = default;

void TKestraApp::InitMainWindow(const std::vector<std::string>& paths) {
    const TStartup startup{DefaultSettingsFile(), ExecutableDirectory(), CurrentDirectory(), paths};
    MainWindow = std::make_unique<TMainWindow>(startup, QString::fromLatin1(KestraTitle));
    MainWindow->SetupWindow();
    MainWindow->show();
}

} // namespace kestra
