#pragma once

// New Compression File: the name and the kind of the archive that Compress
// makes in a folder.

#include "dialogs/optiondialog.h"

#include <string>
#include <vector>

namespace kestra {

// A drop-down list with an edit field: its strings, and the text selected or
// typed.
struct TComboBoxData {
    std::vector<std::string> Strings;
    TTextOption Selection;
};

// The new archive's name: at most 8 characters.
inline constexpr std::size_t NewArchiveNameLength = 8;

// "ZIP", "LZH", "ZOO", "PAK", "ARJ", with "ZIP" selected.
TComboBoxData NewArchiveExtensions();

class TNewArchiveDialog : public TOptionDialog {
    Q_OBJECT
public:
    // group: the name, then extension.Selection; extension.Strings fill the
    // list.
    TNewArchiveDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                      const TComboBoxData& extension);
};

// Runs the dialog over parent on the name and the extension choice; true
// when it ended with OK. The name field shows name as it is: the caller
// empties it before each use.
bool RunNewArchiveDialog(QWidget* parent, TUserInterface& ui, TTextOption& name,
                         TComboBoxData& extension);

} // namespace kestra
