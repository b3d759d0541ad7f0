#pragma once

// Path Setup's fourteen fields and how OK checks and takes them over: where
// Kestra, the archivers, the virus scanner, the editor and the scratch
// folders are. No widgets here: the dialog collects the texts and shows the
// refusal this returns.

#include "drivers/archivertable.h"

#include <map>
#include <optional>
#include <span>
#include <string>

namespace kestra {

// What Path Setup edits: the main window's own settings, the program names
// of the archiver table, and the settings file its keys go to.
struct TPathSetupTarget {
    std::string& ProgramDirectory;
    std::string& WorkDirectory;
    std::string& EditorName;
    std::string& ScanProgramName;
    TArchiverTable& Archivers;
    std::string SettingsFile;
};

// The dialog's edit fields: control id and label.
struct TPathField {
    int Id;
    const char* Label;
};

// The fourteen fields, top to bottom.
std::span<const TPathField> PathFields();

// Each field's text, by control id.
using TPathTexts = std::map<int, std::string>;

// What each field shows when the dialog opens: the value it edits.
TPathTexts ReadPathFields(TPathSetupTarget& target);

// Why OK stopped at a field.
struct TPathRefusal {
    int FieldId;
    std::string Text;
    std::string Caption;
};

// Checks and takes over the fields one after the other, in their fixed
// order, each to its settings key. The first field that fails stops the
// sequence: the fields before it stay taken over and written. The keys reach
// the settings file in one atomic write; when that fails, nothing but the
// archivers' program names is taken over and the refusal says why. An
// archiver's program name is taken into its object before its check, so a
// refused one is in memory but not in the settings file. None when every
// field was taken.
std::optional<TPathRefusal> TakeOverPathFields(const TPathTexts& texts, TPathSetupTarget& target);

} // namespace kestra
