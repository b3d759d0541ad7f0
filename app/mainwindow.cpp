#include "app/mainwindow.h"

#include "app/mainlayout.h"
#include "app/menutables.h"
#include "browser/browserpane.h"
#include "browser/dropicon.h"
#include "browser/panekeys.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/pathsetupdialog.h"
#include "dialogs/shellconfigdialog.h"
#include "operations/commandids.h"
#include "platform/files.h"
#include "platform/process.h"
#include "shell/session.h"
#include "shell/shellpaths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

namespace kestra {

namespace {

constexpr int InitialWidth = 640;
constexpr int InitialHeight = 420;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fills menu from items; a PopupStart ... PopupEnd run becomes a submenu.
void FillMenu(QMenu* menu, std::span<const TMenuItem> items) {
    std::vector<QMenu*> open{menu};
    for (const auto& item : items) {
        QMenu* current = open.back();
        switch (item.Kind) {
        case TMenuItem::Separator:
            current->addSeparator();
            break;
        case TMenuItem::PopupStart:
            open.push_back(current->addMenu(ToQString(item.Text)));
            break;
        case TMenuItem::PopupEnd:
            open.pop_back();
            break;
        case TMenuItem::Command:
        case TMenuItem::Toggle: {
            QAction* action = current->addAction(ToQString(item.Text));
            action->setData(item.Id);
            action->setCheckable(item.Kind == TMenuItem::Toggle);
            action->setEnabled(!item.Grayed);
            break;
        }
        }
    }
}

std::string FolderOr(const TStartPath& start, const std::string& setting) {
    return start.Folder.empty() ? setting : start.Folder;
}

QMenu* MakeMenu(const TMenuPopup& popup, QWidget* parent) {
    auto* menu = new QMenu(ToQString(popup.Text), parent);
    FillMenu(menu, popup.Items);
    return menu;
}

void CollectActions(const QList<QAction*>& actions, int commandId, QList<QAction*>& found) {
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            CollectActions(action->menu()->actions(), commandId, found);
        } else if (!action->isSeparator() && action->data().toInt() == commandId) {
            found.append(action);
        }
    }
}

} // namespace

TMainWindow::TMainWindow(const TStartup& startup, const QString& title)
    : IniFileName(startup.IniFileName),
      Settings(ReadKestraSettings(startup.IniFileName, startup.ProgramFolder, startup.StartFolder)),
      Ui(this, Settings.ProgramDirectory), Host{Ui, *this, IniFileName}, ArchiverTable(Host) {
    setWindowTitle(title);
    resize(InitialWidth, InitialHeight);
    setMinimumSize(MinimumWindowWidth, MinimumWindowHeight);

    for (std::size_t i = 0; i < std::min(startup.Paths.size(), StartPaths.size()); ++i) {
        StartPaths[i] = ResolveStartPath(startup.Paths[i], startup.StartFolder, ArchiverTable);
    }
    auto* client = new QWidget(this);
    setCentralWidget(client);
    Left = new TBrowserPane(client, *this, '1', FolderOr(StartPaths[0], Settings.Browser1Path));
    Right = new TBrowserPane(client, *this, '2', FolderOr(StartPaths[1], Settings.Browser2Path));
    Active = Left;
    CentreBox = new QFrame(client);
    CentreBox->setObjectName(QStringLiteral("CentreBox"));
    CentreBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (std::size_t i = 0; i < DropIcons.size(); ++i) {
        DropIcons[i] = new TDropIcon(client, CM_DROP_DELETE + static_cast<int>(i));
    }
    client->installEventFilter(this);
    for (const TBrowserPane* pane : {Left, Right}) {
        // Each move of a pane's selection or caret may change what the File
        // menu offers: the menu follows at once, as a later state may keep
        // what this one gave.
        const QItemSelectionModel* lines = pane->FileList()->selectionModel();
        connect(lines, &QItemSelectionModel::selectionChanged, this, &TMainWindow::UpdateMenus);
        connect(lines, &QItemSelectionModel::currentChanged, this, &TMainWindow::UpdateMenus);
    }

    BuildMenus();
}

// The panes ask the window for the active pane and the archivers until they
// are gone, so they go while the window is still whole; the menus no longer
// follow them then, as the active one may be gone first.
TMainWindow::~TMainWindow() {
    for (const TBrowserPane* pane : {Left, Right}) {
        disconnect(pane->FileList()->selectionModel(), nullptr, this, nullptr);
    }
    delete takeCentralWidget();
}

void TMainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    for (const auto& popup : MainMenuPopups()) {
        QMenu* menu = MakeMenu(popup, this);
        // The selection changes without a command; the items it decides are
        // grayed or not as it stands when the menu opens.
        connect(menu, &QMenu::aboutToShow, this, &TMainWindow::UpdateMenus);
        bar->addMenu(menu);
    }
    ArchiverPopup = bar->actions().at(2)->menu();
    const auto archiverMenus = ArchiverMenus();
    for (std::size_t i = 0; i < archiverMenus.size(); ++i) {
        ArchiveMenu[i] = MakeMenu(archiverMenus[i], this);
    }

    // Help is the last menu of the bar, reached along it like the others;
    // the archiver's options popup goes in before it.
    HelpMenu = bar->addMenu(MakeMenu(HelpMenuPopup(), this));

    connect(bar, &QMenuBar::triggered, this,
            [this](QAction* action) { Command(action->data().toInt()); });
    ShowPaneKeys();
}

// The keys of the panes' lists beside the commands they choose. The lists
// act on the keys; the menus' items take them only while the menu bar itself
// has the focus (a widget shortcut), so that a key never chooses a command
// twice and never reaches past an open dialog.
void TMainWindow::ShowPaneKeys() {
    for (const TPaneKey& key : PaneKeys()) {
        if (key.Action != TKeyAction::Command) {
            continue;
        }
        for (QAction* action : ActionsOf(key.CommandId)) {
            action->setShortcuts(action->shortcuts() << QKeySequence(key.Key));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
    }
}

void TMainWindow::SetupWindow() {
    Left->SetupWindow();
    Right->SetupWindow();
    QMetaObject::invokeMethod(this, &TMainWindow::OpenStartPaths, Qt::QueuedConnection);
    if (IsFirstRun(IniFileName)) {
        QMetaObject::invokeMethod(
            this, [this] { Command(CM_PATH_SETUP); }, Qt::QueuedConnection);
        StartReadme();
        WriteVersion(IniFileName);
    }
    Active = Left;
    Left->FileList()->setFocus();
    SwitchArchiver(CM_ARCHIVER_FIRST);
    UpdateMenus();
}

// Once the window shows, so that a message has it to stand on: the archives
// of the command line open in their folders' panes, and the paths that could
// not be opened are told.
void TMainWindow::OpenStartPaths() {
    const std::array<TBrowserPane*, 2> panes{Left, Right};
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (!StartPaths[i].Archive.empty()) {
            OpenStartArchive(*panes[i], StartPaths[i].Archive);
        }
        if (!StartPaths[i].Problem.empty()) {
            Ui.MessageBox(StartPaths[i].Problem, "Kestra", TIcon::Exclamation, TButtons::Ok);
        }
    }
}

// As a double click on the archive in its folder opens it: an archive that
// cannot be read is reported and the pane stays on the folder.
void TMainWindow::OpenStartArchive(TBrowserPane& pane, const std::string& archive) {
    pane.ArchiveId = ArchiverTable.ArchiverIdOf(ArchiverTable.ArchiverByName(archive));
    pane.ArchivePath = archive;
    pane.Refresh();
    if (!pane.ArchivePath.empty()) {
        pane.ShowTitle(pane.ArchivePath);
    }
}

// The first run shows the readme in the editor and does not wait for it; a
// missing editor or readme is not worth a message, the readme is only a
// greeting.
void TMainWindow::StartReadme() {
    StartDetached({Settings.EditorName, JoinPath(Settings.ProgramDirectory, "readme.qor")});
}

void TMainWindow::SetActivePane(TBrowserPane* pane) {
    if (pane != Active) {
        Active = pane;
        UpdateMenus();
    }
}

TBrowserPane* TMainWindow::OtherPane() const {
    return Active == Left ? Right : Left;
}

TShellOptions TMainWindow::ShellOptions() const {
    return {Settings.HideShell, Settings.PauseBetweenCommands};
}

// The folder is the operation's to name.
TSessionOptions TMainWindow::SessionOptions() const {
    return {Settings.ProgramDirectory, Settings.HideShell, Settings.ShellTerminal, {}};
}

void TMainWindow::Command(int commandId) {
    const TCommandEntry* entry = FindCommand(commandId);
    if (Ui.InProgress()) {
        Ui.Beep();
    } else if (entry == nullptr) {
        if (auto* object = ArchiverTable.ArchiverById(Current)) {
            object->OptionsDialog(commandId);
        }
    } else if (!IsEnabled(*entry, CommandState())) {
        Ui.Beep();
    } else if (entry->Operation != nullptr) {
        RunPaneOperation(entry->Operation, *Active);
    } else {
        WindowCommand(commandId);
        UpdateMenus();
    }
}

// Commands outside the table (an archiver's options) are always offered.
bool TMainWindow::IsCommandEnabled(int commandId) const {
    const TCommandEntry* entry = FindCommand(commandId);
    return entry == nullptr || IsEnabled(*entry, CommandState());
}

TOperationResult TMainWindow::RunPaneOperation(TOperation operation, const TBrowserPane& source) {
    return RunOperation(operation, source, OtherThan(source));
}

TOperationResult TMainWindow::RunOperation(TOperation operation, const TBrowserPane& source,
                                           const TBrowserPane& target) {
    if (Ui.InProgress()) {
        Ui.Beep();
        return TOperationResult::Cancelled();
    }
    const TOperationResult result = operation(OperationContext(source, target));
    if ((result.Refresh & RefreshSource) != 0) {
        PaneOf(source).Refresh();
    }
    if ((result.Refresh & RefreshTarget) != 0) {
        PaneOf(target).Refresh();
    }
    UpdateMenus();
    return result;
}

TOperationContext TMainWindow::OperationContext(const TBrowserPane& source) {
    return OperationContext(source, OtherThan(source));
}

TOperationContext TMainWindow::OperationContext(const TBrowserPane& source,
                                                const TBrowserPane& target) {
    return {source.State(),
            target.State(),
            ArchiverTable,
            Ui,
            ShellOptions(),
            SessionOptions(),
            Settings.EditorName,
            Runner,
            Choices,
            Settings.WorkDirectory,
            Settings.ScanProgramName,
            Settings.DeleteToTrash,
            &source == &target};
}

// The window's own pane for one an operation was handed as read-only.
TBrowserPane& TMainWindow::PaneOf(const TBrowserPane& pane) const {
    return &pane == Left ? *Left : *Right;
}

TBrowserPane& TMainWindow::OtherThan(const TBrowserPane& pane) const {
    return &pane == Left ? *Right : *Left;
}

TCommandState TMainWindow::CommandState() const {
    const int selected = Active->FileList()->SelectedTotals().Lines;
    TCommandState state{Runner.IsRunning(), selected > 0, Active->ArchiveId != 0, selected == 1,
                        ArchiveLine};
    if (!state.InArchive && state.OneLine) {
        ReadLineType(state);
    }
    return state;
}

// The caret line's name decides, not the selected line's: the two differ
// when the caret was moved away from the one selected line.
void TMainWindow::ReadLineType(TCommandState& state) const {
    const std::optional<TListLine> caret = Active->CaretItemName();
    const TCompressionObject* object = caret ? ArchiverTable.ArchiverByName(caret->Name) : nullptr;
    state.ArchiveLine = object != nullptr;
    for (const TPaneMenuItem& item : FileTypeMenu(ArchiverTable.ArchiverIdOf(object))) {
        state.TypeCommands.push_back(item.CommandId);
    }
}

void TMainWindow::UpdateMenus() {
    const TCommandState state = CommandState();
    ArchiveLine = state.ArchiveLine;
    for (const TCommandEntry& entry : CommandTable()) {
        EnableMenuItem(entry.Id, IsEnabled(entry, state));
    }
}

void TMainWindow::WindowCommand(int commandId) {
    switch (commandId) {
    case CM_EXIT:
        // As the window's close button: the program ends with its last
        // window, once nothing holds it.
        close();
        break;
    case CM_SAVE_OPTIONS:
        SaveOptions();
        break;
    case CM_PATH_SETUP:
        PathSetup();
        break;
    case CM_SHELL_CONFIGURATION:
        RunShellConfigDialog(this, Ui, Settings.HideShell, Settings.PauseBetweenCommands);
        break;
    case CM_ABOUT:
        TAboutDialog(this).exec();
        break;
    case CM_HELP_INDEX:
        Ui.ShowHelp("kestra.hlp", 0);
        break;
    case CM_HELP_USING:
        Ui.ShowHelp("WinHelp.hlp", 0);
        break;
    case CM_REFRESH:
        RefreshActivePane();
        break;
    case CM_SET_STARTUP_DIRECTORY:
        SetStartupDirectory();
        break;
    case CM_SELECT_WILDCARDS:
        Active->SelectWildCards();
        break;
    case CM_SELECT_ALL:
        Active->SelectAll();
        break;
    default: // an archiver: nothing else without an operation is built yet
        SwitchArchiver(commandId);
        break;
    }
}

void TMainWindow::RefreshActivePane() {
    Active->Refresh();
    if (auto* object = ArchiverTable.ArchiverById(Current)) {
        object->UpdateMenuChecks();
    }
}

void TMainWindow::SetStartupDirectory() {
    const std::string& path = Active->Path;
    constexpr const char* Caption = "Startup Directory";
    if (Ui.MessageBox("OK to make '" + DisplayName(path) + "' the start up directory", Caption,
                      TIcon::Question, TButtons::OkCancel) != IDOK) {
        return;
    }
    if (!WriteStartupDirectory(IniFileName, Active->PaneNumber(), path)) {
        Ui.MessageBox("The startup directory could not be written to " + DisplayName(IniFileName) +
                          ".",
                      Caption, TIcon::Exclamation, TButtons::Ok);
    }
}

// Ending now would take the session down with Kestra and delete the command
// file under its runner, so Kestra stays until the session has ended.
void TMainWindow::closeEvent(QCloseEvent* event) {
    if (Runner.IsRunning()) {
        event->ignore();
        Ui.MessageBox("The Kestra Shell is still running. Exit Kestra when it has ended.", "Exit",
                      TIcon::Exclamation, TButtons::Ok);
        return;
    }
    Ui.CloseHelp();
    QMainWindow::closeEvent(event);
}

void TMainWindow::SwitchArchiver(int archiverId) {
    Current = archiverId;
    UpdateArchiverChecks(archiverId);
    QMenuBar* bar = menuBar();
    if (OptionsMenu != nullptr) {
        bar->removeAction(OptionsMenu);
    }
    OptionsMenu = bar->insertMenu(HelpMenu, ArchiveMenu.at(archiverId - 1));
    if (auto* object = ArchiverTable.ArchiverById(archiverId)) {
        object->UpdateMenuChecks();
    }
}

void TMainWindow::UpdateArchiverChecks(int archiverId) {
    for (QAction* action : ArchiverPopup->actions()) {
        action->setChecked(action->data().toInt() == archiverId);
    }
}

void TMainWindow::SaveOptions() {
    for (auto& entry : ArchiverTable.Entries()) {
        entry.Object->SaveSettings(IniFileName);
    }
    if (!WriteShellConfig(IniFileName, Settings.HideShell, Settings.PauseBetweenCommands)) {
        Ui.MessageBox("The options could not be written to " + DisplayName(IniFileName) + ".",
                      "Save Options", TIcon::Exclamation, TButtons::Ok);
    }
}

// Path Setup writes its keys as it takes the fields over; the session file
// follows the program folder only once the whole dialog is through.
void TMainWindow::PathSetup() {
    TPathSetupTarget target{Settings.ProgramDirectory, Settings.WorkDirectory, Settings.EditorName,
                            Settings.ScanProgramName,  ArchiverTable,          IniFileName};
    if (TPathSetupDialog(this, Ui, target).Execute()) {
        PatchSessionFile(Settings.ProgramDirectory);
    }
}

QList<QAction*> TMainWindow::ActionsOf(int commandId) const {
    QList<QAction*> found;
    CollectActions(menuBar()->actions(), commandId, found);
    return found;
}

void TMainWindow::CheckMenuItem(int commandId, bool checked) {
    for (QAction* action : ActionsOf(commandId)) {
        action->setChecked(checked);
    }
}

void TMainWindow::EnableMenuItem(int commandId, bool enabled) {
    for (QAction* action : ActionsOf(commandId)) {
        action->setEnabled(enabled);
    }
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        LayOut(size.width(), size.height());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::LayOut(int width, int height) {
    const TMainLayout layout = LayOutMainWindow(width, height);
    auto place = [](QWidget* widget, const TRect& r) {
        widget->setGeometry(r.X, r.Y, r.Width, r.Height);
    };
    place(Left, layout.LeftPane);
    place(Right, layout.RightPane);
    place(CentreBox, layout.CentreBox);
    for (std::size_t i = 0; i < DropIcons.size(); ++i) {
        place(DropIcons[i], layout.DropIcons[i]);
    }
}

} // namespace kestra
