#include "browser/dragdata.h"

#include "browser/listlines.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <QList>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

namespace kestra {

namespace {

const QString PaneFormat = QStringLiteral("application/x-kestra-pane");

// The process id tells this Kestra's drags from those of another one, whose
// pane numbers mean nothing here.
QByteArray PaneTag(char paneNumber) {
    return QByteArray::number(static_cast<qint64>(::getpid())) + ' ' + paneNumber;
}

} // namespace

std::unique_ptr<QMimeData> MakeDragData(char paneNumber, const TPaneState& pane) {
    auto data = std::make_unique<QMimeData>();
    data->setData(PaneFormat, PaneTag(paneNumber));
    if (pane.ArchiveId == 0) {
        QList<QUrl> urls;
        for (const TListLine& line : pane.Selection) {
            if (line.Name == ParentName) {
                continue;
            }
            urls.append(
                QUrl::fromLocalFile(QString::fromStdString(JoinPath(pane.Path, line.Name))));
        }
        data->setUrls(urls);
    }
    return data;
}

// Another application is not asked for a format it does not offer: over X
// each such question is a round trip to it.
std::optional<char> DraggedPane(const QMimeData& data) {
    if (!data.hasFormat(PaneFormat)) {
        return std::nullopt;
    }
    const QByteArray tag = data.data(PaneFormat);
    if (tag.isEmpty() || tag != PaneTag(tag.back())) {
        return std::nullopt;
    }
    return tag.back();
}

TDroppedFiles DroppedFiles(const QMimeData& data) {
    TDroppedFiles dropped;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            dropped.Remote = true;
            continue;
        }
        const std::string path = url.toLocalFile().toStdString();
        const std::optional<TFileInfo> info = GetFileInfo(path);
        if (!info) {
            continue;
        }
        const std::string folder = ParentOf(path);
        auto pane = std::find_if(dropped.Folders.begin(), dropped.Folders.end(),
                                 [&](const TPaneState& each) { return each.Path == folder; });
        if (pane == dropped.Folders.end()) {
            dropped.Folders.emplace_back().Path = folder;
            pane = std::prev(dropped.Folders.end());
        }
        const std::string name = BaseNameOf(path);
        pane->Selection.push_back({name, name, info->Size, info->IsDirectory});
        pane->Caret = pane->Selection.front();
    }
    return dropped;
}

} // namespace kestra
