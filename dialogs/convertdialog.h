#pragma once

// Convert Archive Files: the kind an archive is converted to.

#include "dialogs/choicedialog.h"

#include <array>

namespace kestra {

// One flag per kind, in the order ARJ, LZH, PAK, ZIP, ZOO; one is on.
using TConvertFlags = std::array<bool, 5>;

// ZIP, as every run starts.
inline constexpr TConvertFlags ConvertToZip = {false, false, false, true, false};

class TConvertDialog : public TChoiceDialog {
    Q_OBJECT
public:
    // group: the five flags of a TConvertFlags.
    TConvertDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

// Runs the dialog over parent on convertTo; true when it ended with OK.
bool RunConvertDialog(QWidget* parent, TUserInterface& ui, TConvertFlags& convertTo);

// The archiver id of the first kind whose flag is on; 0 when none is.
int ConvertTarget(const TConvertFlags& convertTo);

} // namespace kestra
