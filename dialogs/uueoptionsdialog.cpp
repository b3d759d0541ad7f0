/*
 * Lays out the encoding choice, the checksum boxes and the two section sizes, creating the
 * controls in the order of the group's items. OK calls CanClose before anything is copied out, so
 * a refused size never reaches the group.
 */
#include "dialogs/uueoptionsdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kestra {

namespace {

constexpr int SizeLength = 6;

// Shown and transferred in this order, whatever the ids say.
constexpr TControlText Encodings[] = {
    {102, "XXEncode"}, {101, "UUEncode"}, {103, "Use Character Mapping Table"}};

// True for empty text too, as all_of finds no character that fails. "250" passes; "-5", "1.5" and
// " 7" do not, because only the digits 0 to 9 count.
bool IsNumber(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

TUueOptionsDialog::TUueOptionsDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "UUEncode Options", /*helpContext=*/3584) {
    Layout->addWidget(AddRadioRun("Encoding Types", Encodings));
    QCheckBox* lineSums = AddCheckBox({105, "Calculate Line Checksums"});
    QCheckBox* sectionSums = AddCheckBox({106, "Calculate Section Checksums"});
    Layout->addWidget(NewFrame("Checksum Options", {lineSums, sectionSums}));

    SectionSize = AddEdit(108, SizeLength);
    HeaderSize = AddEdit(109, SizeLength);
    auto* sizes = new QGroupBox("Size Of Sections");
    auto* grid = new QGridLayout(sizes);
    grid->addWidget(NewLabel("Lines Per Section:"), 0, 0);
    grid->addWidget(SectionSize, 0, 1);
    // One caption split over rows 1 and 2; the field stands in row 2, beside its second half.
    grid->addWidget(NewLabel("Lines Of Padding"), 1, 0);
    grid->addWidget(NewLabel("In First Section:"), 2, 0);
    grid->addWidget(HeaderSize, 2, 1);
    Layout->addWidget(sizes);
    AddButtons(Layout);
}

bool TUueOptionsDialog::CanClose() {
    // Needs its own test because IsNumber accepts empty text.
    if (SectionSize->text().isEmpty()) {
        return Refuse("Lines Per Section Is a Mandatory entry", SectionSize);
    }
    if (!IsNumber(SectionSize->text())) {
        return Refuse("Lines Per Section must be a number", SectionSize);
    }
    // Empty padding passes here, so unlike the section size it may be left out.
    if (!IsNumber(HeaderSize->text())) {
        return Refuse("FIrst Section Padding must be a number", HeaderSize);
    }
    return true;
}

// Always false: the dialog stays open on the field to mend.
bool TUueOptionsDialog::Refuse(const char* message, QLineEdit* field) {
    Ui.MessageBox(message, "UUEncoding Options Error", TIcon::Exclamation, TButtons::Ok);
    field->setFocus();
    field->selectAll();
    return false;
}

} // namespace kestra
