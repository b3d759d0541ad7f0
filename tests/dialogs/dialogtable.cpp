/*
 * Holds what the option dialogs should show as constant rows, and derives from a row the values a
 * test group is built from. One list of controls feeds both parts: its buttons, in order, make up
 * the flag string, and its edit fields make up the texts. Positions in those results follow the
 * order of Controls, so reordering a row changes which flag a button is expected to edit.
 */
#include "dialogtable.h"

#include <algorithm>
#include <stdexcept>

namespace kestra::test {

namespace {
using enum TKind;
} // namespace

// The index counts buttons only, not edit fields. The Extract row has five buttons, so Flags(3)
// gives "00010", which is LPT1 alone, and Flags() gives "00000". An index past the last button
// makes at() throw instead of writing outside the string.
std::string TDialogRow::Flags(int on) const {
    std::string flags(FlagControls().size(), '0');
    if (on >= 0) {
        flags.at(on) = '1';
    }
    return flags;
}

// Radio buttons and check boxes count alike, since each edits one flag. The pointers lead into
// this row's Controls, so they are valid only while the row lives and its list is unchanged. In
// the UueOptions row the check box 105 comes out at index 3, after the three radio buttons.
std::vector<const TControlRow*> TDialogRow::FlagControls() const {
    std::vector<const TControlRow*> flags;
    for (const TControlRow& control : Controls) {
        if (control.Kind != Edit) {
            flags.push_back(&control);
        }
    }
    return flags;
}

// The counterpart of FlagControls, with the same limit on how long the pointers stay valid.
// Together the two lists cover Controls with no overlap.
std::vector<const TControlRow*> TDialogRow::Edits() const {
    std::vector<const TControlRow*> edits;
    for (const TControlRow& control : Controls) {
        if (control.Kind == Edit) {
            edits.push_back(&control);
        }
    }
    return edits;
}

// The widths are filled in either way, so a blank group still carries its limits. The Volume row
// gives one field of width 1, holding "A" with samples and nothing without. A row with no edit
// fields gives an empty list.
std::vector<TTextOption> TDialogRow::TextFields(bool withSamples) const {
    std::vector<TTextOption> fields;
    for (const TControlRow* edit : Edits()) {
        fields.push_back(
            {withSamples ? edit->Sample : "", static_cast<std::size_t>(edit->MaxLength)});
    }
    return fields;
}

// Built on the first call and kept until the program ends, so references and pointers into the
// rows stay good, and a caller does not depend on the order in which source files are initialised.
// In Runs, each id must also appear in the row's Controls, because tests look up its flag position
// there.
const std::vector<TDialogRow>& DialogTable() {
    static const std::vector<TDialogRow> table = {
        {TDialogId::CompType,
         "Compression Type",
         1280,
         {{3000, Radio, "Add Files"},
          {3002, Radio, "Freshen Files"},
          {3001, Radio, "Update Files"}},
         {{3000, 3002, 3001}},
         {"Compression Type"}},
        {TDialogId::Recursion,
         "Recurse Subdirectories",
         1536,
         {{3091, Check, "Recurse Subdirectories"}, {3092, Check, "Store Path Names"}},
         {},
         {"Recursion Options"}},
        {TDialogId::Volume, "Save Volume Label", 1792, {{3096, Edit, "", 1, "A"}}, {}, {"Drive:"}},
        {TDialogId::WorkDir,
         "Working Directory",
         2048,
         {{1004, Edit, "", 80, "/var/tmp/pkzip"}},
         {},
         {"Specify Working Directory"}},
        {TDialogId::Extract,
         "Extract To...",
         2304,
         {{3040, Radio, "Files"},
          {3098, Radio, "Screen"},
          {3042, Radio, "Printer"},
          {3043, Radio, "LPT1"},
          {3044, Radio, "LPT2"}},
         {{3040, 3098, 3042}, {3043, 3044}},
         {"Extract To", "Printer Port"}},
        {TDialogId::UncompType,
         "UnCompression Type",
         2560,
         {{3000, Radio, "Default"},
          {3003, Radio, "Only Newer Files"},
          {3004, Radio, "Only Newer And Existing Files"}},
         {{3000, 3003, 3004}},
         {"Uncompression Type"}},
        {TDialogId::ZipCompression,
         "Compression Algorithm",
         3840,
         {{3010, Radio, "Maximal"}, {3011, Radio, "Implode Only"}, {3012, Radio, "Shrink Only"}},
         {{3010, 3011, 3012}},
         {"Compression Algorithm"}},
        {TDialogId::ZipDate,
         "Date Filter",
         3072,
         {{3030, Radio, "Same Date"},
          {3031, Radio, "Current Date"},
          {3032, Radio, "Date Of Latest File"},
          {1003, Edit, "", 6, "123199"}},
         {{3030, 3031, 3032}},
         {"Archive File Date", "Compress Files On Or After <mmddyy>"}},
        {TDialogId::ZipView,
         "PKZip View Options",
         3328,
         {{4000, Check, "DIsplay Comments"},
          {4001, Check, "View In Reverse Order"},
          {4010, Radio, "Date"},
          {4011, Radio, "Extension"},
          {4012, Radio, "File Name"},
          {4013, Radio, "Original Order"},
          {4014, Radio, "Percent Compression"},
          {4015, Radio, "File Size"}},
         {{4010, 4011, 4012, 4013, 4014, 4015}},
         {"Sort By"}},
        {TDialogId::ArjCompression,
         "Compression Algorithm",
         768,
         {{3010, Radio, "Store Only"},
          {3011, Radio, "Best Compression"},
          {3012, Radio, "Less Compression, Faster"},
          {3013, Radio, "Less Compression, Less Memory, Faster"},
          {3014, Radio, "Fastest Compression"}},
         {{3010, 3011, 3012, 3013, 3014}},
         {"Compression Algorithm"}},
        // Its Help opens the date filter page that PKZIP's date dialog opens.
        {TDialogId::ArjDate,
         "Date Filter",
         3072,
         {{3032, Check, "Date Of Latest File"}, {1003, Edit, "", 6, "921231"}},
         {},
         {"Compress Files On Or After <yymmdd>:"}},
        {TDialogId::PakOverwrite,
         "Overwrite Options",
         4352,
         {{317, Radio, "Write Over Always"},
          {318, Radio, "Write Over Older"},
          {319, Radio, "Prompt Write Over"},
          {320, Radio, "Never Write Over"}},
         {{317, 318, 319, 320}},
         {"Overwrite Options"}},
        {TDialogId::UueOptions,
         "UUEncode Options",
         3584,
         {{102, Radio, "XXEncode"},
          {101, Radio, "UUEncode"},
          {103, Radio, "Use Character Mapping Table"},
          {105, Check, "Calculate Line Checksums"},
          {106, Check, "Calculate Section Checksums"},
          {108, Edit, "", 6, "950"},
          {109, Edit, "", 6, "12"}},
         {{102, 101, 103}},
         {"Encoding Types", "Checksum Options", "Size Of Sections",
          "Lines Per Section:", "Lines Of Padding", "In First Section:"}},
    };
    return table;
}

// Searches the table from the start and returns a reference into it, not a copy. An id with no row
// throws, so a caller never gets an empty row to test against.
const TDialogRow& DialogRow(TDialogId id) {
    const auto& table = DialogTable();
    const auto row =
        std::find_if(table.begin(), table.end(), [id](const TDialogRow& r) { return r.Id == id; });
    if (row == table.end()) {
        throw std::invalid_argument("no dialog row " + std::string(DialogName(id)));
    }
    return *row;
}

} // namespace kestra::test
