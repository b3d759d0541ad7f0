#include "browser/panetitle.h"

namespace kestra {

namespace {

// What a shortened title keeps of its start: the root.
constexpr qsizetype RootLength = 1;
const QString Ellipsis = QStringLiteral("..");

} // namespace

QString ShortenTitle(QString text, qsizetype maxLength) {
    while (text.size() > maxLength) {
        qsizetype slash = text.indexOf(QLatin1Char('/'), RootLength);
        // Already shortened: the ".." stays, the folder after it goes.
        if (slash >= 0 && text.mid(RootLength, Ellipsis.size()) == Ellipsis) {
            slash = text.indexOf(QLatin1Char('/'), slash + 1);
        }
        if (slash < 0) {
            break;
        }
        text = text.left(RootLength) + Ellipsis + text.mid(slash);
    }
    return text;
}

} // namespace kestra
