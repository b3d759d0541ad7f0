#pragma once

// The title of a pane: a path that does not fit its box loses its leading
// folders to "..", one at a time, but never its last one.

#include <QString>

namespace kestra {

// text shortened until it has at most maxLength characters or only the
// last folder is left: /aaa/bbb/ccc, then /../bbb/ccc, then /../ccc.
QString ShortenTitle(QString text, qsizetype maxLength);

} // namespace kestra
