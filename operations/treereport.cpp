/*
 * Joins a list of failures into one text and shows it in a single message box, naming the first
 * few and counting the rest.
 */
#include "operations/treereport.h"

#include "platform/files.h"

namespace kestra {

namespace {

// The failures named in the message; the count covers the rest.
constexpr std::size_t NamedFailures = 5;

} // namespace

void ReportTreeFailures(TUserInterface& ui, std::string_view caption, std::string_view done,
                        const TTreeFailures& failures) {
    if (failures.empty()) {
        return;
    }
    const std::size_t count = failures.size();
    std::string text = std::to_string(count) + (count > 1 ? " items" : " item") + " could not be " +
                       std::string(done) + ":\n";
    for (std::size_t i = 0; i < count && i < NamedFailures; ++i) {
        text += "\n" + DisplayName(failures[i].Path) + ": " + failures[i].Reason;
    }
    // With 7 failures the loop names five and this adds "... and 2 more"; with exactly 5 it adds
    // nothing.
    if (count > NamedFailures) {
        text += "\n... and " + std::to_string(count - NamedFailures) + " more";
    }
    ui.MessageBox(text, caption, TIcon::Exclamation, TButtons::Ok);
}

} // namespace kestra
