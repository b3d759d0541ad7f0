#pragma once

// One of the two panes: a folder, or the members of an archive opened in it,
// listed as lines. Its title shows the path, its status line the size of the
// selection; its drive list changes between the places that hold files.

#include "browser/filelistbox.h"
#include "browser/navigation.h"
#include "browser/panemenus.h"
#include "operations/operation.h"
#include "operations/wildcard.h"
#include "shell/selection.h"

#include <QWidget>

#include <optional>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QMouseEvent;

namespace kestra {

struct TArchiverKind;
class TDropIcon;
class TPaneHost;

class TBrowserPane : public QWidget {
    Q_OBJECT
public:
    // Builds the pane and its children; nothing is listed before SetupWindow.
    TBrowserPane(QWidget* parent, TPaneHost& host, char paneNumber, std::string path);

    // Lists Path and fills the drive list; once both panes exist.
    void SetupWindow();

    char PaneNumber() const { return Number; }
    TFileListBox* FileList() const { return List; }

    // Reads the pane again: the archive in archive mode, else the folder.
    // The caret goes to the line named caretName when there is one, else it
    // stays on its line or the nearest that is left.
    void Refresh(const std::string& caretName = {});
    // Fills the list from Path, the caret put where place says.
    void ListDirectory(const TCaretPlace& place = {});
    // Puts text into the title box, shortened to fit.
    void ShowTitle(const std::string& text);
    // The selection summary of this pane's list, as the list holds it now.
    void UpdateSummary();
    // The line at the list's caret (its exact name, and whether it is a
    // directory); none when there is no caret.
    std::optional<TListLine> CaretItemName() const;
    // The pane as an operation sees it, selection and caret taken now; the
    // line that leaves the list is no caret line for an operation.
    TPaneState State() const;

    // The folder shown, and the archive open in it.
    const TPaneLocation& Location() const { return Where; }

    // As a double-click on the line of index: enters a folder, leaves the
    // folder or the archive, opens an archive or a file, views a member.
    void OpenItem(const QModelIndex& index);
    // As a double-click on the archive at path, a file of the pane's folder:
    // its members are listed, or when it cannot be read that is told and
    // the folder is listed with the caret on the archive.
    void OpenArchive(const std::string& path);

    // Selects every line but the parent line, or the close line of an archive.
    void SelectAll();
    // Asks for the wild cards and adds the files they take to the selection;
    // directory lines are never added, nothing is deselected.
    void SelectWildCards();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A right click on the pane's background opens the pane menu; the
    // pane's controls are no background.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void LayOut();
    bool IsUserActivation(const QObject* watched, const QEvent& event) const;
    void Activate();
    void OpenLineMenu(const QMouseEvent& event);
    void ShowMenu(std::span<const TPaneMenuItem> items, const QPoint& at);
    bool IsBackground(const QPoint& at) const;
    TPaneMove EnteredFolder(const std::string& name);
    void Enter(const TPaneMove& move);
    void Go(const TPaneMove& move);
    bool ShowArchive(const TArchiverKind& kind, const std::string& archive,
                     const TCaretPlace& place);
    void ReportUnreadableArchive();
    void ChangeDrive(int index);
    void ShowDriveOf(const std::string& path);
    void SelectRows(const std::vector<int>& rows);

    TPaneHost& Host;
    char Number;
    QFrame* FrameBox;
    TFileListBox* List;
    QLabel* TitleBox;
    QLabel* StatusBox;
    QComboBox* DriveList;
    TDropIcon* CompIcon;
    TDropIcon* UncompIcon;
    TPaneLocation Where;
    TWildCards WildCards;
};

} // namespace kestra
