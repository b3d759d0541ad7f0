#include "browser/dragdata.h"

#include "browser/listlines.h"
#include "shell/shellpaths.h"

#include <QList>
#include <QUrl>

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

std::optional<char> DraggedPane(const QMimeData& data) {
    const QByteArray tag = data.data(PaneFormat);
    if (tag.isEmpty() || tag != PaneTag(tag.back())) {
        return std::nullopt;
    }
    return tag.back();
}

} // namespace kestra
