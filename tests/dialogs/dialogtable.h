#pragma once

// Every option dialog as the user sees it: caption, help page, and the
// controls that edit its option group, in the group's order.

#include "drivers/userinterface.h"

#include <ostream>
#include <string>
#include <vector>

namespace kestra::test {

enum class TKind { Radio, Check, Edit };

struct TControlRow {
    int Id;
    TKind Kind;
    std::string Text;        // a button's text; none for an edit field
    int MaxLength = 0;       // an edit field's limit in characters
    std::string Sample = {}; // a value an edit field's dialog accepts
};

struct TDialogRow {
    TDialogId Id;
    std::string Caption;
    int HelpContext;
    std::vector<TControlRow> Controls;
    // The radio-button runs by id: one choice in each.
    std::vector<std::vector<int>> Runs;
    // Group frames' titles and labels.
    std::vector<std::string> Titles;

    // Every flag off, or all but the flag at index on.
    std::string Flags(int on = -1) const;
    std::vector<const TControlRow*> FlagControls() const;
    std::vector<const TControlRow*> Edits() const;
    // The group's text fields at the widths of their edits: empty, or
    // holding their samples.
    std::vector<TTextOption> TextFields(bool withSamples) const;
};

inline void PrintTo(const TDialogRow& row, std::ostream* out) {
    *out << DialogName(row.Id);
}

const std::vector<TDialogRow>& DialogTable();
const TDialogRow& DialogRow(TDialogId id);

} // namespace kestra::test
