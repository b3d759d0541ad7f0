// Another application, as a desktop file manager is to Kestra: pressed, its
// window drags the files of the folder it was given as local URLs with the
// copy action; files dropped on it are named on its output, one a line.

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class TOtherApplication : public QWidget {
public:
    explicit TOtherApplication(QString folder) : Folder(std::move(folder)) {
        setWindowTitle(QStringLiteral("Other Application"));
        setAcceptDrops(true);
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        QList<QUrl> urls;
        for (const QFileInfo& file : QDir(Folder).entryInfoList(QDir::Files)) {
            urls.append(QUrl::fromLocalFile(file.absoluteFilePath()));
        }
        auto* data = new QMimeData;
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        }
    }

    void dropEvent(QDropEvent* event) override {
        for (const QUrl& url : event->mimeData()->urls()) {
            std::printf("%s\n", url.toLocalFile().toLocal8Bit().constData());
        }
        std::fflush(stdout);
        event->acceptProposedAction();
    }

private:
    QString Folder;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        return 2;
    }
    TOtherApplication window(QString::fromLocal8Bit(argv[1]));
    window.show();
    return application.exec();
}
