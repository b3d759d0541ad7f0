#pragma once

// The main window: two panes, the menu bar with the current archiver's
// options popup, the option state of the program and the archiver table.

#include "app/commandline.h"
#include "app/kestrasettings.h"
#include "app/qtuserinterface.h"
#include "browser/panehost.h"
#include "drivers/archivertable.h"
#include "operations/archivechoices.h"
#include "operations/commandtable.h"
#include "operations/scratchfolder.h"
#include "operations/shellsessionrunner.h"
#include "platform/places.h"
#include "shell/shellpaths.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QMenu;
class QMimeData;

namespace kestra {

class TBrowserPane;
class TDropIcon;
struct TDroppedFiles;

// What the window is started with: its settings file, the folders that give
// the settings' defaults and the command line's paths, one per pane.
struct TStartup {
    std::string IniFileName;
    std::string ProgramFolder;
    std::string StartFolder;
    std::vector<std::string> Paths = {};
};

class TMainWindow : public QMainWindow, public TMenuBar, public TPaneHost {
    Q_OBJECT
public:
    TMainWindow(const TStartup& startup, const QString& title);
    ~TMainWindow() override;

    // The first-run actions, the active pane and the current archiver; once
    // the window exists.
    void SetupWindow();

    // Every command of the menus and the drop icons, by id: refused with a
    // beep when its rule does not allow it now, or while a long operation
    // shows its progress.
    void Command(int commandId) override;
    bool IsCommandEnabled(int commandId) const override;
    TOperationResult RunPaneOperation(TOperation operation, const TBrowserPane& source) override;
    // Runs operation from source into target, which may be source itself (a
    // drop on a pane's own icon); the panes it changed are read again.
    TOperationResult RunOperation(TOperation operation, const TBrowserPane& source,
                                  const TBrowserPane& target);

    // Drags the selected lines of pane's list until the button is released.
    void StartDrag(TBrowserPane& pane);
    // What a drag of pane's selected lines carries.
    std::unique_ptr<QMimeData> DragData(const TBrowserPane& pane);
    // The lines of source dropped on target: the other pane's list, a drop
    // icon, or anything else, which does nothing.
    void Drop(TBrowserPane& source, const QObject* target);
    // Files of another application dropped on target: copied into a
    // folder pane, packed into an archive pane, or taken by a drop icon as
    // a selection is. Remote files are refused.
    void DropFiles(const TDroppedFiles& files, const QObject* target);

    void CheckMenuItem(int commandId, bool checked) override;
    void EnableMenuItem(int commandId, bool enabled) override;

    TArchiverTable& Archivers() override { return ArchiverTable; }
    TBrowserPane* ActivePane() const override { return Active; }
    TBrowserPane* OtherPane() const override;
    TBrowserPane* LeftPane() const { return Left; }
    TBrowserPane* RightPane() const { return Right; }
    void SetActivePane(TBrowserPane* pane) override;
    TArchiverId CurrentArchiver() const { return Current; }
    TQtUserInterface& UserInterface() override { return Ui; }
    TPlaceMemory& PlaceMemory() override { return Places; }
    // The options every operation's context carries.
    TShellOptions ShellOptions() const;
    TSessionOptions SessionOptions() const;

    // What an operation from source to the other pane, or to target, is
    // given, the panes as they stand now.
    TOperationContext OperationContext(const TBrowserPane& source);
    TOperationContext OperationContext(const TBrowserPane& source, const TBrowserPane& target);

    const std::string IniFileName;
    TKestraSettings Settings;
    TArchiveChoices Choices;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void ShowPaneKeys();
    void LayOut(int width, int height);
    TCommandState CommandState() const;
    TCommandState CommandState(const TBrowserPane& pane) const;
    void WatchDrops();
    // The dragged members of context's source, extracted for another
    // application: the folder that holds them.
    std::optional<std::string> ExtractDragged(const TOperationContext& context);
    bool TakeDragEvent(QObject* watched, QEvent* event);
    bool AcceptsDrop(const QObject* target, const QMimeData& data) const;
    void QueueDrop(const QMimeData& data, QObject* target);
    TBrowserPane* PaneOfList(const QObject* viewport) const;
    TBrowserPane* PaneByNumber(char paneNumber) const;
    struct TDropPlace {
        int CommandId;
        TBrowserPane* Into;
    };
    std::optional<TDropPlace> DropPlace(const TBrowserPane* source, TArchiverId sourceArchiveId,
                                        const QObject* target) const;
    void RunDropCommand(int commandId, TBrowserPane& source, TBrowserPane& target);
    void RunDropCommand(int commandId, const TCommandState& state, const TOperationContext& context,
                        const TBrowserPane* source, const TBrowserPane& target);
    TOperationResult RunInContext(TOperation operation, const TOperationContext& context,
                                  const TBrowserPane* source, const TBrowserPane& target);
    TBrowserPane* PaneShowing(const std::string& folder) const;
    void UpdateMenus();
    void WindowCommand(int commandId);
    void RefreshActivePane();
    void SetStartupDirectory();
    void OpenStartPaths();
    // A settings file that is there but cannot be read, told with the reason.
    void TellUnreadableSettings(int error);
    TBrowserPane& PaneOf(const TBrowserPane& pane) const;
    TBrowserPane& OtherThan(const TBrowserPane& pane) const;
    void SwitchArchiver(TArchiverId archiverId);
    void ShowOptionsMenu(QMenu* popup);
    void SaveOptions();
    void PathSetup();
    void StartReadme();
    QList<QAction*> ActionsOf(int commandId) const;

    TQtUserInterface Ui;
    TShellSessionRunner Runner;
    TDriverHost Host;
    TArchiverTable ArchiverTable;
    TPlaceMemory Places{FillDriveList()};
    TBrowserPane* Left;
    TBrowserPane* Right;
    TBrowserPane* Active;
    std::array<TStartPath, 2> StartPaths; // the command line's, left and right
    std::string UnopenedPaths;            // the message on the command line's further paths
    QFrame* CentreBox;
    std::array<TDropIcon*, 4> DropIcons{}; // 51 to 54, top to bottom
    QAction* OptionsMenu = nullptr;        // the current archiver's, before Help
    QAction* HelpMenu = nullptr;           // the last menu of the bar
    std::vector<QMenu*> ArchiveMenu;       // each kind's options popup, in the kinds' order
    TArchiverId Current = TArchiverId::None;
    // What Convert and Archive View follow, as the last single line of a
    // folder left it.
    bool ArchiveLine = true;
    // Where the members dragged out of archives were extracted, for other
    // applications to take; they go when Kestra ends.
    std::vector<TScratchFolder> DragFolders;
};

} // namespace kestra
