#include "browser/dragdata.h"

#include "browser/listlines.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>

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

const QString UriListFormat = QStringLiteral("text/uri-list");

QList<QUrl> FileUrls(const std::string& folder, const std::vector<TListLine>& selection) {
    QList<QUrl> urls;
    for (const TListLine& line : selection) {
        if (line.Name != ParentName) {
            urls.append(QUrl::fromLocalFile(QString::fromStdString(JoinPath(folder, line.Name))));
        }
    }
    return urls;
}

// Offers an archive's members as files without having them yet. Qt asks
// retrieveData() only for what a receiver reads: another application's
// drop through the X selection, never Kestra's own, which reads the pane.
class TMemberDragData : public QMimeData {
public:
    TMemberDragData(std::vector<TListLine> selection, TMemberExtraction extract)
        : Selection(std::move(selection)), Extract(std::move(extract)) {}

    QStringList formats() const override { return QMimeData::formats() << UriListFormat; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (format != UriListFormat) {
            return QMimeData::retrieveData(format, type);
        }
        if (!Urls) {
            // The session's wait serves the X selection: a question that
            // comes meanwhile gets no files rather than a second session.
            Urls.emplace();
            if (const std::optional<std::string> folder = Extract()) {
                Urls = FileUrls(*folder, Selection);
            }
        }
        return QVariantList(Urls->begin(), Urls->end());
    }

private:
    std::vector<TListLine> Selection;
    TMemberExtraction Extract;
    // Set at the first question: the receiver may ask again.
    mutable std::optional<QList<QUrl>> Urls;
};

} // namespace

std::unique_ptr<QMimeData> MakeDragData(char paneNumber, const TPaneState& pane,
                                        TMemberExtraction extract) {
    std::unique_ptr<QMimeData> data;
    if (pane.ArchiveId == TArchiverId::None) {
        data = std::make_unique<QMimeData>();
        data->setUrls(FileUrls(pane.Path, pane.Selection));
    } else if (extract) {
        data = std::make_unique<TMemberDragData>(pane.Selection, std::move(extract));
    } else {
        data = std::make_unique<QMimeData>();
    }
    data->setData(PaneFormat, PaneTag(paneNumber));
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
        const std::string name = BaseNameOf(path);
        // A path that ends in ".." or "." names a folder by a way out of
        // another; no selection holds it.
        if (name == "." || name == ParentName) {
            continue;
        }
        const std::string folder = ParentOf(path);
        auto pane = std::find_if(dropped.Folders.begin(), dropped.Folders.end(),
                                 [&](const TPaneState& each) { return each.Path == folder; });
        if (pane == dropped.Folders.end()) {
            dropped.Folders.emplace_back().Path = folder;
            pane = std::prev(dropped.Folders.end());
        }
        pane->Selection.push_back({name, name, info->Size, info->IsDirectory});
        pane->Caret = pane->Selection.front();
    }
    return dropped;
}

} // namespace kestra
