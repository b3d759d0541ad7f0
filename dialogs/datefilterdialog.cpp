#include "dialogs/datefilterdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace kestra {

namespace {

constexpr int FilterLength = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view text, std::size_t position) {
    return (text[position] - '0') * 10 + (text[position + 1] - '0');
}

// Whether text is empty or six digits that read, in order, as a month of at
// most 12, a day of at most 31 and a year other than 0; month and day have no
// lower bound. Anything but digits is refused: it would reach the archiver's
// switch as a date the archiver cannot read.
bool IsValidDateFilter(std::string_view text, TDateOrder order) {
    if (text.empty()) {
        return true;
    }
    if (text.size() != FilterLength || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return false;
    }
    const bool yearFirst = order == TDateOrder::YearMonthDay;
    const int year = TwoDigits(text, yearFirst ? 0 : 4);
    const int month = TwoDigits(text, yearFirst ? 2 : 0);
    const int day = TwoDigits(text, yearFirst ? 4 : 2);
    return month <= 12 && day <= 31 && year != 0;
}

} // namespace

TDateFilterDialog::TDateFilterDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                                     int helpContext, TDateOrder order)
    : TOptionDialog(parent, ui, group, "Date Filter", helpContext), Order(order) {}

void TDateFilterDialog::AddFilter(const QString& label) {
    QLabel* text = NewLabel(label);
    Filter = AddEdit(1003, FilterLength);
    text->setBuddy(Filter);
    Layout->addWidget(text);
    Layout->addWidget(Filter);
    AddButtons(Layout);
}

bool TDateFilterDialog::CanClose() {
    if (IsValidDateFilter(Filter->text().toStdString(), Order)) {
        return true;
    }
    Ui.Beep();
    Ui.MessageBox("Invalid Date Filter", "Date Error", TIcon::Exclamation, TButtons::Ok);
    Filter->setFocus();
    Filter->selectAll();
    return false;
}

} // namespace kestra
