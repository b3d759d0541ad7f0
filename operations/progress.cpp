/*
 * Adds up the finished work and shows it to the user, whose answer to each report tells the caller
 * whether to go on.
 */
#include "operations/progress.h"

#include "platform/files.h"

namespace kestra {

TProgress::TProgress(TUserInterface& ui, std::string_view caption, const TTotals& totals) : Ui(ui) {
    Ui.BeginProgress(caption, totals.Items, totals.Bytes);
}

TProgress::~TProgress() {
    Ui.EndProgress();
}

bool TProgress::InFile(std::uint64_t bytes, std::string_view name) {
    // bytes counts from the start of the current file: with 100 finished, 30 reports 130, and
    // Finished stays 100.
    return Report(Finished.Bytes + bytes, name);
}

void TProgress::Done(const TTotals& done, std::string_view name) {
    Finished += done;
    Report(Finished.Bytes, name);
}

// Once cancelled, the answer stands: the user is not asked again.
bool TProgress::Report(std::uint64_t bytes, std::string_view name) {
    if (!IsCancelled) {
        IsCancelled = Ui.ReportProgress(Finished.Items, bytes, DisplayName(name));
    }
    return !IsCancelled;
}

} // namespace kestra
