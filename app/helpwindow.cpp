/*
 * Picks a help page by file name and context number and shows it, or a short notice in its place
 * when the page file is missing.
 */
#include "app/helpwindow.h"

#include "platform/files.h"

#include <QUrl>

#include <cctype>

namespace kestra {

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, as std::equal reads b for the whole length of a. The casts matter
    // because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

THelpWindow::THelpWindow() {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Kestra Help"));
    resize(560, 480);
}

std::string THelpWindow::PageName(std::string_view helpFile, int context) {
    // This name wins over any context; for other names only the context counts, so 12 gives
    // "12.html".
    if (SameWithoutCase(helpFile, "WinHelp.hlp")) {
        return "usinghelp.html";
    }
    return context == 0 ? "index.html" : std::to_string(context) + ".html";
}

void THelpWindow::ShowPage(const std::string& helpFolder, std::string_view helpFile, int context) {
    const std::string page = PageName(helpFile, context);
    if (FileExists(helpFolder + "/" + page)) {
        setSource(QUrl::fromLocalFile(QString::fromStdString(helpFolder + "/" + page)));
    } else {
        // Both texts are escaped because setHtml would read "<" or "&" in a folder name as markup.
        setHtml(QStringLiteral("<h1>Kestra Help</h1><p>The help page %1 is missing from %2.</p>")
                    .arg(QString::fromStdString(page).toHtmlEscaped(),
                         QString::fromStdString(DisplayName(helpFolder)).toHtmlEscaped()));
    }
    show();
    raise();
    activateWindow();
}

} // namespace kestra
