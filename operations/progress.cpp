#include "operations/progress.h"

#include "platform/files.h"
#include "shell/shellpaths.h"

#include <sys/stat.h>
#include <vector>

namespace kestra {

TTotals MeasureTree(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return {};
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        return {1, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0};
    }
    TTotals totals;
    std::vector<TFolderNode> entries;
    if (S_ISDIR(st.st_mode) && ListNodes(path, entries) == 0) {
        for (const TFolderNode& entry : entries) {
            totals += MeasureTree(JoinPath(path, entry.Name));
        }
    }
    return totals;
}

TProgress::TProgress(TUserInterface& ui, std::string_view caption, const TTotals& totals) : Ui(ui) {
    Ui.BeginProgress(caption, totals.Items, totals.Bytes);
}

TProgress::~TProgress() {
    Ui.EndProgress();
}

bool TProgress::InFile(std::uint64_t bytes, std::string_view name) {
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
