#pragma once

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace kestra {

class TMainWindow;

inline constexpr const char* KestraTitle = "Kestra 2.0";

class TKestraApp : public QApplication {
    Q_OBJECT
public:
    TKestraApp(int& argc, char** argv);
    ~TKestraApp() override;

    // Creates, sets up and shows the main window; paths are the command
    // line's, the left pane's and then the right's.
    void InitMainWindow(const std::vector<std::string>& paths);

private:
    std::unique_ptr<TMainWindow> MainWindow;
};

} // namespace kestra
