#pragma once

// New Compression File: the name and the kind of the archive that Compress
// makes in a folder.

#include "dialogs/optiondialog.h"

namespace kestra {

class TNewArchiveDialog : public TOptionDialog {
    Q_OBJECT
public:
    // group: the name, then the extension selected or typed, each as wide
    // as its text option; the list offers "ZIP", "LZH", "ZOO", "PAK", "ARJ".
    // The name field shows the name as it is: the caller empties it before
    // each use.
    TNewArchiveDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
