#pragma once

// One of the two panes: a folder or an opened archive, listed as lines.

#include <QListView>
#include <QWidget>

#include <string>

class QLabel;

namespace kestra {

class TBrowserPane : public QWidget {
    Q_OBJECT
public:
    TBrowserPane(QWidget* parent, char paneNumber, std::string path);

    char PaneNumber() const { return Number; }
    QListView* FileList() const { return List; }

    std::string Path;        // the folder shown; no trailing '/' except the root
    int ArchiveId = 0;       // 0 in folder mode, else the archiver id of the open archive
    std::string ArchivePath; // the open archive, empty in folder mode

private:
    char Number;
    QLabel* TitleBox;
    QListView* List;
};

} // namespace kestra
