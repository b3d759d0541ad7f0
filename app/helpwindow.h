#pragma once

// The help window: pages from the help folder beside the program, one per
// context number that a Help button passes, an index, and a page on using
// help.

#include <QTextBrowser>

#include <string>
#include <string_view>

namespace kestra {

class THelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    THelpWindow();

    // The page of context in helpFile ("kestra.hlp", or "WinHelp.hlp" for the
    // page on using help) from helpFolder; context 0 is the file's index.
    void ShowPage(const std::string& helpFolder, std::string_view helpFile, int context);

    // The page file ShowPage would show.
    static std::string PageName(std::string_view helpFile, int context);
};

} // namespace kestra
