/*
 * Loads pictures from the application's Qt resources by building a resource path from a file name.
 * Both functions make a QPixmap, so the QGuiApplication must exist before either is called.
 */
#include "browser/pictures.h"

#include <QString>

#include <array>

namespace kestra {

namespace {

struct TPictureFile {
    int IconId;
    const char* File;
};

// The ids jump from 54 to 60, so the table is searched by id and not indexed.
constexpr std::array IconPictures = {
    TPictureFile{51, "delete.svg"}, TPictureFile{52, "archview.svg"},
    TPictureFile{53, "scan.svg"},   TPictureFile{54, "convert.svg"},
    TPictureFile{60, "comp.svg"},   TPictureFile{61, "uncomp.svg"},
};

QString PicturePath(const char* file) {
    return QStringLiteral(":/pictures/") + file;
}

} // namespace

QPixmap IconPicture(int iconId) {
    for (const auto& picture : IconPictures) {
        if (picture.IconId == iconId) {
            return QPixmap(PicturePath(picture.File));
        }
    }
    return {};
}

QCursor DragCursor() {
    // The arrow's tip, where the picture puts it.
    return QCursor(QPixmap(PicturePath("dragcursor.svg")), 1, 1);
}

} // namespace kestra
