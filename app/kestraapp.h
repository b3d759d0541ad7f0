#pragma once

#include <QApplication>

#include <memory>

namespace kestra {

class TMainWindow;

inline constexpr const char* KestraTitle = "Kestra 2.0";

class TKestraApp : public QApplication {
    Q_OBJECT
public:
    TKestraApp(int& argc, char** argv);
    ~TKestraApp() override;

    // Creates, sets up and shows the main window.
    void InitMainWindow();

private:
    std::unique_ptr<TMainWindow> MainWindow;
};

} // namespace kestra
