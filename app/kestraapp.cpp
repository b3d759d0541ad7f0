#include "app/kestraapp.h"

#include "app/mainwindow.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace kestra {

TKestraApp::TKestraApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kestra"));
}

TKestraApp::~TKestraApp() = default;

void TKestraApp::InitMainWindow() {
    const TStartup startup{DefaultSettingsFile(), ExecutableDirectory(), CurrentDirectory()};
    MainWindow = std::make_unique<TMainWindow>(startup, QString::fromLatin1(KestraTitle));
    MainWindow->SetupWindow();
    MainWindow->show();
}

} // namespace kestra
