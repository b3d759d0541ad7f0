#include "browser/browserpane.h"

#include "browser/backgroundread.h"
#include "browser/dropicon.h"
#include "browser/listlines.h"
#include "browser/panehost.h"
#include "browser/panekeys.h"
#include "browser/panelayout.h"
#include "browser/panemenus.h"
#include "browser/panetitle.h"
#include "operations/archiveview.h"
#include "operations/commandids.h"
#include "operations/openfile.h"
#include "operations/waitcursor.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace kestra {

namespace {

constexpr int DriveListWidthInCharacters = 8;

// A pane's path is absolute and has no trailing '/' except the root.
std::string AbsoluteFolder(std::string path) {
    if (path.empty()) {
        path = CurrentDirectory();
    } else if (path.front() != '/') {
        path = JoinPath(CurrentDirectory(), path);
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

QString SummaryText(std::uint64_t bytes, int lines) {
    return QStringLiteral("%1 bytes in %2 selected files")
        .arg(static_cast<qulonglong>(bytes))
        .arg(lines);
}

QLabel* MakeLineBox(QWidget* parent, const QString& name) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    // Names are shown as they are, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return box;
}

// Lines in the order of a file list, without the room growing them left.
TListLines InListOrder(TListLines lines) {
    lines.Sort();
    lines.ShrinkToFit();
    return lines;
}

// The lines of a folder in list order: its entries but the hidden ones, and
// the parent line unless it is the root. A folder that cannot be read gives
// the parent line alone.
TListLines FolderLines(const std::string& path) {
    std::vector<TFileInfo> entries;
    ReadFolder(path, entries);
    TListLines lines;
    lines.Reserve(entries.size() + 1);
    for (const TFileInfo& entry : entries) {
        if (!entry.IsHidden) {
            lines.Append(entry.IsDirectory ? DirectoryLine(entry) : FileLine(entry));
        }
    }
    if (!IsRoot(path)) {
        const auto parent = GetFileInfo(ParentOf(path));
        lines.Append(ParentLine(parent ? std::optional(parent->ModificationTime) : std::nullopt));
    }
    return InListOrder(std::move(lines));
}

// The lines of an open archive in list order, the close line among them.
TListLines MemberLines(const TArchiveDirectory& directory) {
    TListLines lines;
    lines.Reserve(directory.Members.size() + 1);
    lines.Append(CloseArchiveLine());
    for (const TArchiveMember& member : directory.Members) {
        lines.Append(member);
    }
    return InListOrder(std::move(lines));
}

} // namespace

TBrowserPane::TBrowserPane(QWidget* parent, TPaneHost& host, char paneNumber, std::string path)
    : QWidget(parent), Host(host), Number(paneNumber), FrameBox(new QFrame(this)),
      List(new TFileListBox(this)), TitleBox(MakeLineBox(this, QStringLiteral("TitleBox"))),
      StatusBox(MakeLineBox(this, QStringLiteral("StatusBox"))), DriveList(new QComboBox(this)),
      CompIcon(new TDropIcon(this, CM_DROP_COMPRESS)),
      UncompIcon(new TDropIcon(this, CM_DROP_UNCOMPRESS)), Where{.Path = AbsoluteFolder(
                                                                     std::move(path))} {
    setObjectName(QStringLiteral("pane%1").arg(QChar(paneNumber)));
    FrameBox->setObjectName(QStringLiteral("FrameBox"));
    FrameBox->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    FrameBox->lower();
    DriveList->setObjectName(QStringLiteral("DriveList"));
    // With its box, the opened list is six lines high.
    DriveList->setMaxVisibleItems(5);

    // Filters installed later see an event first: the pane makes itself
    // active before a key acts on it.
    List->installEventFilter(new TPaneKeys(*this, Host));
    List->installEventFilter(this);
    List->viewport()->installEventFilter(this);
    connect(List, &QListView::doubleClicked, this, &TBrowserPane::OpenItem);
    // The status line follows the list: every change of its selection, and
    // every filling, which leaves nothing selected.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TBrowserPane::UpdateSummary);
    connect(List->model(), &QAbstractItemModel::modelReset, this, &TBrowserPane::UpdateSummary);
    connect(DriveList, &QComboBox::activated, this, &TBrowserPane::ChangeDrive);
}

void TBrowserPane::SetupWindow() {
    for (const std::string& place : Host.PlaceMemory().Places()) {
        DriveList->addItem(QString::fromStdString(DisplayName(place)));
    }
    Refresh();
    ShowTitle(Where.Path);
}

// A resize only lays the pane out and fits the title again: a window dragged
// to a new size sends many resizes, and reading a large folder at each would
// stall it. Operations and Refresh read the pane again.
void TBrowserPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    ShowTitle(Where.ArchivePath.empty() ? Where.Path : Where.ArchivePath);
}

void TBrowserPane::LayOut() {
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height() + std::max(0, metrics.leading()) + 4;
    const TPaneLayout layout =
        LayOutPane(width(), height(), lineHeight, DriveListWidthInCharacters * metrics.maxWidth());
    FrameBox->setGeometry(layout.Frame);
    TitleBox->setGeometry(layout.Title);
    CompIcon->setGeometry(layout.CompIcon);
    UncompIcon->setGeometry(layout.UncompIcon);
    DriveList->setGeometry(layout.DriveList);
    List->setGeometry(layout.FileList);
    StatusBox->setGeometry(layout.Status);
}

// Only the user's own doing makes this pane the active one: a press of a
// mouse button or a key in its list, or the focus moved there by Tab. A
// selection changed by code, such as the other pane clearing this one's
// lines, or the focus given back when a menu closes, leaves it as it is. The
// focus a press brings is not asked: the press decides, and a right press
// on an archive's members makes nothing active.
bool TBrowserPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The list does not select by itself here.
        OpenLineMenu(*static_cast<QMouseEvent*>(event));
        return true;
    }
    if (IsUserActivation(watched, *event)) {
        Activate();
    }
    if (watched == List->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A left click selects in one pane at a time, even one below the
        // last line that selects nothing here.
        if (TBrowserPane* other = Host.OtherPane()) {
            other->List->clearSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TBrowserPane::IsUserActivation(const QObject* watched, const QEvent& event) const {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return watched == List->viewport();
    case QEvent::KeyPress:
        return watched == List;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        return watched == List &&
               (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason);
    }
    default:
        return false;
    }
}

void TBrowserPane::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton && IsBackground(event->position().toPoint())) {
        Activate();
        List->setFocus(Qt::MouseFocusReason);
        ShowMenu(PaneMenu(), event->globalPosition().toPoint());
    }
}

// A press the drive list or an icon leaves unused comes here too; the
// frame, the title and the status line are the background.
bool TBrowserPane::IsBackground(const QPoint& at) const {
    const QWidget* under = childAt(at);
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{List, DriveList, CompIcon, UncompIcon}) {
        if (under == control || control->isAncestorOf(under)) {
            return false;
        }
    }
    return true;
}

// An archive's members have no commands of their own, nor has the line
// that leaves the folder, which only takes the caret. Else the line clicked
// becomes the only one selected, and its menu is that of its file type.
void TBrowserPane::OpenLineMenu(const QMouseEvent& event) {
    if (Where.ArchiveId != TArchiverId::None) {
        return;
    }
    Activate();
    List->clearSelection();
    const QModelIndex index = List->indexAt(event.position().toPoint());
    if (!index.isValid()) {
        return;
    }
    List->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select);
    if (List->Lines().Leaves(index.row())) {
        return;
    }
    const TArchiverKind* kind = KindByName(List->Line(index.row()).Name);
    ShowMenu(FileTypeMenu(kind != nullptr ? kind->Id : TArchiverId::None),
             event.globalPosition().toPoint());
}

// The menu's commands go to the main window, as those of its menu bar do,
// and act on the active pane: this one. They are grayed as the menu bar's
// are, for this pane's state.
void TBrowserPane::ShowMenu(std::span<const TPaneMenuItem> items, const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TPaneMenuItem& item : items) {
        if (item.CommandId == 0) {
            menu->addSeparator();
        } else {
            QAction* action = menu->addAction(
                QString::fromUtf8(item.Text.data(), static_cast<qsizetype>(item.Text.size())));
            action->setData(item.CommandId);
            action->setEnabled(Host.IsCommandEnabled(item.CommandId));
        }
    }
    connect(menu, &QMenu::triggered, this,
            [this](const QAction* action) { Host.Command(action->data().toInt()); });
    menu->popup(at);
}

// The folder of the pane the user turns to is the one last used on its
// place, as every folder the pane lists.
void TBrowserPane::Activate() {
    Host.SetActivePane(this);
    NoteFolderUsed(Host.PlaceMemory(), Where.Path);
}

void TBrowserPane::Refresh(const std::string& caretName) {
    TWaitCursor wait(Host.UserInterface());
    const TCaretPlace place{caretName};
    if (Where.ArchiveId == TArchiverId::None) {
        ListDirectory(place);
        return;
    }
    if (ShowArchive(KindOf(Where.ArchiveId), Where.ArchivePath, place)) {
        return;
    }
    ReportUnreadableArchive();
    Go(CloseArchive(Where));
}

void TBrowserPane::ListDirectory(const TCaretPlace& place) {
    const std::string wanted = Where.Path;
    Where.Path = NearestEnterable(wanted);
    NoteFolderUsed(Host.PlaceMemory(), Where.Path);
    TListLines lines;
    ReadBesideTheWindow(*window(), Host.UserInterface(),
                        [&lines, path = Where.Path] { lines = FolderLines(path); });
    if (Where.Path != wanted) {
        ShowTitle(Where.Path);
        // Another folder: no line of the one wanted is here.
        List->SetLines(std::move(lines), {{}, false});
    } else {
        List->SetLines(std::move(lines), place);
    }
    ShowDriveOf(Where.Path);
}

void TBrowserPane::ShowTitle(const std::string& text) {
    QString shown = QString::fromStdString(DisplayName(text));
    const int width = TitleBox->width();
    if (width > 0) {
        const int characterWidth = std::max(1, QFontMetrics(TitleBox->font()).averageCharWidth());
        shown = ShortenTitle(shown, width / characterWidth + 1);
    }
    TitleBox->setText(shown);
}

// Each pane's status line tells its own selection, the one its commands
// would take: the other pane may keep a selection, as the source of a copy
// does, and a status line that says none there would belie the next command.
void TBrowserPane::UpdateSummary() {
    const TSelectionTotals totals = List->SelectedTotals();
    StatusBox->setText(SummaryText(totals.Bytes, totals.Lines));
}

std::optional<TListLine> TBrowserPane::CaretItemName() const {
    const int caret = List->CaretIndex();
    if (caret < 0) {
        return std::nullopt;
    }
    return List->Line(caret);
}

TPaneState TBrowserPane::State() const {
    std::optional<TListLine> caret = CaretItemName();
    if (caret && LeavesList(*caret)) {
        caret.reset();
    }
    return {Where, GetSelection(*List), std::move(caret)};
}

// The list's selection passes over the line that leaves it.
void TBrowserPane::SelectAll() {
    List->selectAll();
}

void TBrowserPane::SelectWildCards() {
    TOptionGroup group = WildCardGroup(WildCards);
    if (!Host.UserInterface().OptionDialog(group)) {
        return;
    }
    std::vector<int> rows;
    for (int row = 0; row < List->Count(); ++row) {
        const TListLines& lines = List->Lines();
        if (!lines.IsDirectory(row) && WildCards.Match(lines.Name(row))) {
            rows.push_back(row);
        }
    }
    SelectRows(rows);
}

// Adds rows, in ascending order, to the selection in one change of runs of
// neighbours, so that a folder of many lines is summed up once, by the
// list's report of the change; the list keeps its scroll position and its
// caret.
void TBrowserPane::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) {
            ++last;
        }
        selection.select(List->model()->index(rows[first], 0), List->model()->index(rows[last], 0));
        first = last + 1;
    }
    List->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void TBrowserPane::OpenItem(const QModelIndex& index) {
    Activate();
    if (!index.isValid()) {
        return;
    }
    // The operations take the line at the caret: it is the line clicked.
    List->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // A copy: the list is refilled below.
    const TListLine line = List->Line(index.row());
    TWaitCursor wait(Host.UserInterface());
    const bool isArchiveName = KindByName(line.Name) != nullptr;
    switch (LineAction(Where, line, isArchiveName)) {
    case TLineAction::EnterFolder:
        Enter(EnteredFolder(line.Name));
        break;
    case TLineAction::CloseArchive:
        Enter(CloseArchive(Where));
        break;
    case TLineAction::ViewMember:
        // The member clicked is viewed whatever the click did to its selection.
        List->selectionModel()->select(index, QItemSelectionModel::Select);
        Host.RunPaneOperation(ArchiveView, *this);
        break;
    case TLineAction::OpenArchive:
        OpenArchive(JoinPath(Where.Path, line.Name));
        break;
    case TLineAction::OpenFile:
        Host.RunPaneOperation(OpenFile, *this);
        break;
    }
}

// A folder that cannot be entered beeps and is read again where the caret
// is.
TPaneMove TBrowserPane::EnteredFolder(const std::string& name) {
    if (std::optional<TPaneMove> move = EnterFolder(Where, name)) {
        return *move;
    }
    Host.UserInterface().Beep();
    return {Where, {}};
}

// A double click shows the folder's title once it has been read.
void TBrowserPane::Enter(const TPaneMove& move) {
    Where = move.Location;
    ListDirectory(move.Caret);
    ShowTitle(Where.Path);
}

void TBrowserPane::OpenArchive(const std::string& path) {
    TWaitCursor wait(Host.UserInterface());
    const TArchiverKind* kind = KindByName(path);
    if (kind != nullptr && ShowArchive(*kind, path, {{}, false})) {
        ShowTitle(path);
        Where = OpenedArchive(Where, kind->Id, path);
        return;
    }
    ReportUnreadableArchive();
    ListDirectory({BaseNameOf(path)});
}

// Lists the members of archive; false when it cannot be read as kind.
bool TBrowserPane::ShowArchive(const TArchiverKind& kind, const std::string& archive,
                               const TCaretPlace& place) {
    TArchiveDirectory directory;
    int result = -1;
    TListLines lines;
    ReadBesideTheWindow(*window(), Host.UserInterface(), [&] {
        result = ReadArchive(kind, archive, directory);
        if (result >= 0) {
            lines = MemberLines(directory);
        }
    });
    if (result < 0) {
        return false;
    }
    List->SetLines(std::move(lines), place);
    return true;
}

void TBrowserPane::ReportUnreadableArchive() {
    Host.UserInterface().MessageBox("Error in archive File", "Open error", TIcon::Exclamation,
                                    TButtons::Ok);
}

// A place chosen, or an archive that can no longer be read, shows the
// folder's title while the folder is read.
void TBrowserPane::Go(const TPaneMove& move) {
    Where = move.Location;
    ShowTitle(Where.Path);
    ListDirectory(move.Caret);
}

// The folder left is the one last used on its place; a place that cannot be
// entered at all only beeps. A chosen place closes an open archive: a
// folder listed with an archive still open would leave the pane half in
// archive mode.
void TBrowserPane::ChangeDrive(int index) {
    TPlaceMemory& memory = Host.PlaceMemory();
    if (index < 0 || static_cast<std::size_t>(index) >= memory.Places().size()) {
        return;
    }
    TWaitCursor wait(Host.UserInterface());
    NoteFolderUsed(memory, Where.Path);
    if (const std::optional<TPaneMove> move =
            ChoosePlace(memory, memory.Places()[static_cast<std::size_t>(index)])) {
        Go(*move);
        return;
    }
    Host.UserInterface().Beep();
    ShowDriveOf(Where.Path);
}

void TBrowserPane::ShowDriveOf(const std::string& path) {
    const TPlaceMemory& memory = Host.PlaceMemory();
    const std::vector<std::string>& places = memory.Places();
    const auto found = std::find(places.begin(), places.end(), memory.PlaceOf(path));
    if (found != places.end()) {
        DriveList->setCurrentIndex(static_cast<int>(found - places.begin()));
    }
}

} // namespace kestra
