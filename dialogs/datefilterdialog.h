#pragma once

// The base of the archivers' "Date Filter" dialogs: the archive date options
// that the archiver's dialog makes first, then the filter, a date of six
// digits after which files are taken. OK is refused until the filter is
// empty or a date.

#include "dialogs/optiondialog.h"

namespace kestra {

// The order of the three two-digit numbers of a filter.
enum class TDateOrder { MonthDayYear, YearMonthDay };

class TDateFilterDialog : public TOptionDialog {
    Q_OBJECT
public:
    TDateFilterDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group, int helpContext,
                      TDateOrder order);

protected:
    // The filter's label and field, after the controls made so far, and the
    // buttons; the last step of a derived constructor.
    void AddFilter(const QString& label);

private:
    bool CanClose() override;

    TDateOrder Order;
    QLineEdit* Filter = nullptr;
};

} // namespace kestra
