// Another application's drag: a window that, pressed, drags the files of
// the folder it was given as local URLs with the copy action, as a desktop
// file manager does.

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class TDragSource : public QWidget {
public:
    explicit TDragSource(QString folder) : Folder(std::move(folder)) {
        setWindowTitle(QStringLiteral("Drag Source"));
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

private:
    QString Folder;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        return 2;
    }
    TDragSource source(QString::fromLocal8Bit(argv[1]));
    source.show();
    return application.exec();
}
