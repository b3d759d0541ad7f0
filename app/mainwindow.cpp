#include "app/mainwindow.h"

#include "app/mainlayout.h"
#include "app/menutables.h"
#include "app/saveoptions.h"
#include "browser/browserpane.h"
#include "browser/commandstate.h"
#include "browser/dragdata.h"
#include "browser/dropicon.h"
#include "browser/panekeys.h"
#include "browser/pictures.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/pathsetupdialog.h"
#include "dialogs/shellconfigdialog.h"
#include "operations/commandids.h"
#include "operations/dragout.h"
#include "platform/files.h"
#include "platform/process.h"
#include "shell/session.h"
#include "shell/shellpaths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QPointer>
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
        StartPaths[i] = ResolveStartPath(startup.Paths[i], startup.StartFolder);
    }
    UnopenedPaths = UnopenedPathsProblem(startup.Paths);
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
    WatchDrops();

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
    for (const TMenuPopup& popup : ArchiverMenus()) {
        ArchiveMenu.push_back(MakeMenu(popup, this));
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
    if (const int error = ProfileReadError(IniFileName)) {
        // Not a first run: the file is there. Path Setup would only fail to
        // write it.
        QMetaObject::invokeMethod(
            this, [this, error] { TellUnreadableSettings(error); }, Qt::QueuedConnection);
    } else if (IsFirstRun(IniFileName)) {
        QMetaObject::invokeMethod(
            this, [this] { Command(CM_PATH_SETUP); }, Qt::QueuedConnection);
        StartReadme();
        WriteVersion(IniFileName);
    }
    Active = Left;
    Left->FileList()->setFocus();
    SwitchArchiver(ArchiverKinds().front().Id);
    UpdateMenus();
}

void TMainWindow::TellUnreadableSettings(int error) {
    Ui.MessageBox("The settings file " + DisplayName(IniFileName) +
                      " cannot be read: " + ErrorText(error) +
                      ".\nKestra starts with its default settings and leaves the file as it is.",
                  "Kestra", TIcon::Exclamation, TButtons::Ok);
}

// Once the window shows, so that a message has it to stand on: the archives
// of the command line open in their folders' panes, and the paths that could
// not be opened are told.
void TMainWindow::OpenStartPaths() {
    const std::array<TBrowserPane*, 2> panes{Left, Right};
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (!StartPaths[i].Archive.empty()) {
            panes[i]->OpenArchive(StartPaths[i].Archive);
        }
        if (!StartPaths[i].Problem.empty()) {
            Ui.MessageBox(StartPaths[i].Problem, "Kestra", TIcon::Exclamation, TButtons::Ok);
        }
    }
    if (!UnopenedPaths.empty()) {
        Ui.MessageBox(UnopenedPaths, "Kestra", TIcon::Exclamation, TButtons::Ok);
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
    return {.ProgramDirectory = Settings.ProgramDirectory,
            .HideShell = Settings.HideShell,
            .ShellTerminal = Settings.ShellTerminal};
}

void TMainWindow::Command(int commandId) {
    const TCommandEntry* entry = FindCommand(commandId);
    if (Ui.InProgress()) {
        Ui.Beep();
    } else if (entry == nullptr) {
        ArchiverTable.ArchiverById(Current)->OptionsDialog(commandId);
    } else if (!IsEnabled(*entry, CommandState())) {
        Ui.Beep();
    } else if (const int routed = RoutedCommand(commandId, Active->Location().ArchiveId,
                                                OtherPane()->Location().ArchiveId);
               routed != commandId) {
        RunDropCommand(routed, *Active, *OtherPane());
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
    return RunInContext(operation, OperationContext(source, target), &source, target);
}

// Source is none when the lines come from no pane.
TOperationResult TMainWindow::RunInContext(TOperation operation, const TOperationContext& context,
                                           const TBrowserPane* source, const TBrowserPane& target) {
    if (Ui.InProgress()) {
        Ui.Beep();
        return TOperationResult::Cancelled();
    }
    const TOperationResult result = operation(context);
    const unsigned panes = PanesToRead(operation, result);
    const bool sourceRead = (panes & RefreshSource) != 0 && source != nullptr;
    if (sourceRead) {
        PaneOf(*source).Refresh(result.Caret);
    }
    // A target that is the source itself has been read again already.
    if ((panes & RefreshTarget) != 0 && !(sourceRead && &PaneOf(*source) == &PaneOf(target))) {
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
    return {.Source = source.State(),
            .Target = target.State(),
            .Archivers = ArchiverTable,
            .Ui = Ui,
            .Shell = ShellOptions(),
            .Session = SessionOptions(),
            .EditorName = Settings.EditorName,
            .Runner = Runner,
            .Choices = Choices,
            .WorkDirectory = Settings.WorkDirectory,
            .ScanProgramName = Settings.ScanProgramName,
            .DeleteToTrash = Settings.DeleteToTrash,
            .TargetIsSource = &source == &target};
}

// The window's own pane for one an operation was handed as read-only.
TBrowserPane& TMainWindow::PaneOf(const TBrowserPane& pane) const {
    return &pane == Left ? *Left : *Right;
}

TBrowserPane& TMainWindow::OtherThan(const TBrowserPane& pane) const {
    return &pane == Left ? *Right : *Left;
}

TCommandState TMainWindow::CommandState() const {
    return CommandState(*Active);
}

TCommandState TMainWindow::CommandState(const TBrowserPane& pane) const {
    const std::optional<TListLine> caret = pane.CaretItemName();
    const TPaneFacts facts{pane.FileList()->SelectedTotals().Lines, pane.Location().ArchiveId,
                           caret ? std::optional(caret->Name) : std::nullopt};
    return StateOf(facts, Runner.IsRunning(), ArchiveLine);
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
    default:
        if (const std::optional<TArchiverId> archiver = ArchiverOfCommand(commandId)) {
            SwitchArchiver(*archiver);
        }
        break;
    }
}

void TMainWindow::RefreshActivePane() {
    Active->Refresh();
    ArchiverTable.ArchiverById(Current)->UpdateMenuChecks();
}

void TMainWindow::SetStartupDirectory() {
    const std::string& path = Active->Location().Path;
    constexpr const char* Caption = "Startup Directory";
    if (Ui.MessageBox("OK to make '" + DisplayName(path) + "' the start up directory", Caption,
                      TIcon::Question, TButtons::OkCancel) != IDOK) {
        return;
    }
    const std::string problem = WriteStartupDirectory(IniFileName, Active->PaneNumber(), path);
    if (!problem.empty()) {
        Ui.MessageBox("The startup directory could not be written to " + DisplayName(IniFileName) +
                          ": " + problem + ".",
                      Caption, TIcon::Exclamation, TButtons::Ok);
    }
}

// Ending now would take the session down with Kestra and delete the command
// file under its runner, so Kestra stays until the session has ended. A
// copy, whose window may not show yet, would go on unseen and be cut off.
void TMainWindow::closeEvent(QCloseEvent* event) {
    if (Runner.IsRunning() || Ui.InProgress()) {
        event->ignore();
        const std::string running =
            Runner.IsRunning() ? "The Kestra Shell" : "The " + Ui.ProgressCaption();
        Ui.MessageBox(running + " is still running. Exit Kestra when it has ended.", "Exit",
                      TIcon::Exclamation, TButtons::Ok);
        return;
    }
    Ui.CloseHelp();
    QMainWindow::closeEvent(event);
}

void TMainWindow::SwitchArchiver(TArchiverId archiverId) {
    Current = archiverId;
    const auto kinds = ArchiverKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const bool current = kinds[i].Id == archiverId;
        CheckMenuItem(ArchiverCommandId(kinds[i].Id), current);
        if (current) {
            ShowOptionsMenu(ArchiveMenu.at(i));
        }
    }
    ArchiverTable.ArchiverById(archiverId)->UpdateMenuChecks();
}

// The current archiver's options popup stands before Help.
void TMainWindow::ShowOptionsMenu(QMenu* popup) {
    QMenuBar* bar = menuBar();
    if (OptionsMenu != nullptr) {
        bar->removeAction(OptionsMenu);
    }
    OptionsMenu = bar->insertMenu(HelpMenu, popup);
}

void TMainWindow::SaveOptions() {
    const std::string problem = kestra::SaveOptions(IniFileName, ArchiverTable, Settings.HideShell,
                                                    Settings.PauseBetweenCommands);
    if (!problem.empty()) {
        Ui.MessageBox("The options could not be written to " + DisplayName(IniFileName) + ": " +
                          problem + ".",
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

// The drops are taken by the two lists and the drop icons; anywhere else a
// drag shows that nothing would happen there.
void TMainWindow::WatchDrops() {
    for (TBrowserPane* pane : {Left, Right}) {
        TFileListBox* list = pane->FileList();
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
        connect(list, &TFileListBox::DragStarted, this, [this, pane] { StartDrag(*pane); });
    }
    for (TDropIcon* icon : centralWidget()->findChildren<TDropIcon*>()) {
        icon->setAcceptDrops(true);
        icon->installEventFilter(this);
    }
}

// The drag cursor shows wherever the files are over the window, a place
// that takes them or not; Qt puts the arrow back when the drag ends.
void TMainWindow::StartDrag(TBrowserPane& pane) {
    auto* drag = new QDrag(pane.FileList());
    drag->setMimeData(DragData(pane).release());
    const QPixmap cursor = DragCursor().pixmap();
    drag->setDragCursor(cursor, Qt::CopyAction);
    drag->setDragCursor(cursor, Qt::IgnoreAction);
    drag->exec(Qt::CopyAction);
}

// Other applications take files: an archive's members are extracted, by a
// session of their own, when a receiver first asks for them, into a
// scratch folder that stays while Kestra runs, as the receiver may read
// them after the drop. While another session runs there are none: only
// Kestra's own windows take the members.
std::unique_ptr<QMimeData> TMainWindow::DragData(const TBrowserPane& pane) {
    if (pane.Location().ArchiveId == TArchiverId::None || Runner.IsRunning()) {
        return MakeDragData(pane.PaneNumber(), pane.State());
    }
    return MakeDragData(pane.PaneNumber(), pane.State(), [this, context = OperationContext(pane)] {
        return ExtractDragged(context);
    });
}

std::optional<std::string> TMainWindow::ExtractDragged(const TOperationContext& context) {
    if (Ui.InProgress()) {
        Ui.Beep();
        return std::nullopt;
    }
    std::optional<TScratchFolder> scratch = ExtractForDrag(context);
    UpdateMenus();
    if (!scratch) {
        return std::nullopt;
    }
    DragFolders.push_back(std::move(*scratch));
    return DragFolders.back().Path();
}

// A drop is acted on once the drag has ended: the operation's dialogs and
// its session must not run while the drag still holds the pointer. What is
// dropped is only ever copied, so that no other application deletes its
// files after a drop here.
bool TMainWindow::TakeDragEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!AcceptsDrop(watched, *drag->mimeData()) ||
            !(drag->possibleActions() & Qt::CopyAction)) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (event->type() == QEvent::Drop) {
            QueueDrop(*drag->mimeData(), watched);
        }
        return true;
    }
    default:
        return false;
    }
}

// What is dropped is read now: it is gone once the drag has ended.
void TMainWindow::QueueDrop(const QMimeData& data, QObject* target) {
    const QPointer<QObject> place(target);
    if (const std::optional<char> source = DraggedPane(data)) {
        QMetaObject::invokeMethod(
            this,
            [this, source, place] {
                if (place != nullptr) {
                    Drop(*PaneByNumber(*source), place);
                }
            },
            Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            this,
            [this, files = DroppedFiles(data), place] {
                if (place != nullptr) {
                    DropFiles(files, place);
                }
            },
            Qt::QueuedConnection);
    }
}

// Kestra's own lines are taken anywhere but on the list they come from;
// files of other applications on the lists and the icons.
bool TMainWindow::AcceptsDrop(const QObject* target, const QMimeData& data) const {
    if (const std::optional<char> source = DraggedPane(data)) {
        return PaneOfList(target) != PaneByNumber(*source);
    }
    return data.hasUrls();
}

TBrowserPane* TMainWindow::PaneOfList(const QObject* viewport) const {
    for (TBrowserPane* pane : {Left, Right}) {
        if (viewport == pane->FileList()->viewport()) {
            return pane;
        }
    }
    return nullptr;
}

TBrowserPane* TMainWindow::PaneByNumber(char paneNumber) const {
    for (TBrowserPane* pane : {Left, Right}) {
        if (pane->PaneNumber() == paneNumber) {
            return pane;
        }
    }
    return nullptr;
}

// The pane that lists folder, where files dropped from it are shown.
TBrowserPane* TMainWindow::PaneShowing(const std::string& folder) const {
    for (TBrowserPane* pane : {Left, Right}) {
        if (pane->Location().ArchiveId == TArchiverId::None && pane->Location().Path == folder) {
            return pane;
        }
    }
    return nullptr;
}

// What a drop on target does with lines of source (none for files of
// another application): none on source's own list and where nothing takes
// a drop. A pane's own Comp and Uncomp icons work into that pane, which may
// be the source itself; the centre icons into the pane beside the source.
std::optional<TMainWindow::TDropPlace> TMainWindow::DropPlace(const TBrowserPane* source,
                                                              TArchiverId sourceArchiveId,
                                                              const QObject* target) const {
    if (TBrowserPane* pane = PaneOfList(target)) {
        if (pane == source) {
            return std::nullopt;
        }
        return TDropPlace{DropCommandFor(sourceArchiveId, pane->Location().ArchiveId), pane};
    }
    const auto* icon = qobject_cast<const TDropIcon*>(target);
    if (icon == nullptr) {
        return std::nullopt;
    }
    auto* owner = qobject_cast<TBrowserPane*>(icon->parentWidget());
    if (owner == nullptr) {
        owner = source != nullptr ? &OtherThan(*source) : Active;
    }
    return TDropPlace{icon->IconId(), owner};
}

void TMainWindow::Drop(TBrowserPane& source, const QObject* target) {
    if (const auto place = DropPlace(&source, source.Location().ArchiveId, target)) {
        RunDropCommand(place->CommandId, source, *place->Into);
    }
}

void TMainWindow::DropFiles(const TDroppedFiles& files, const QObject* target) {
    if (files.Remote) {
        Ui.MessageBox("Only files of this computer can be dropped on Kestra.", "Drop",
                      TIcon::Exclamation, TButtons::Ok);
        return;
    }
    const auto place = DropPlace(nullptr, TArchiverId::None, target);
    if (!place) {
        return;
    }
    // One run for each folder the files come from, as for a pane's lines.
    for (const TPaneState& folder : files.Folders) {
        TOperationContext context = OperationContext(*place->Into, *place->Into);
        context.Source = folder;
        context.TargetIsSource = false;
        const auto lines = static_cast<int>(folder.Selection.size());
        RunDropCommand(place->CommandId, {Runner.IsRunning(), lines > 0, false, lines == 1},
                       context, PaneShowing(folder.Path), *place->Into);
    }
}

void TMainWindow::RunDropCommand(int commandId, TBrowserPane& source, TBrowserPane& target) {
    RunDropCommand(commandId, CommandState(source), OperationContext(source, target), &source,
                   target);
}

// A drop keeps the rules of the command it stands for: nothing that writes
// the command file while a session runs, nothing on an empty selection.
void TMainWindow::RunDropCommand(int commandId, const TCommandState& state,
                                 const TOperationContext& context, const TBrowserPane* source,
                                 const TBrowserPane& target) {
    const TCommandEntry* entry = FindCommand(commandId);
    if (Ui.InProgress() || entry == nullptr || entry->Operation == nullptr ||
        !IsEnabled(*entry, state)) {
        Ui.Beep();
        return;
    }
    RunInContext(entry->Operation, context, source, target);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != centralWidget() && TakeDragEvent(watched, event)) {
        return true;
    }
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
