// Wall time of a pane listing a folder of 100,000 files against ls -l of that
// folder, and of a pane opening a ZIP archive of 100,000 members against
// unzip -Z1 of that file; each the median of several runs taken in turn, on
// the offscreen platform. A pane's time includes filling its list and
// painting it once. The target: at most the reference's time. The folder is
// filled with empty files and zipped by Info-ZIP's zip in a temporary folder,
// removed afterwards.

#include "app/mainwindow.h"
#include "bench/timing.h"
#include "browser/browserpane.h"
#include "platform/profile.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestra;
using namespace kestra::bench;

constexpr int Entries = 100000;
constexpr int Runs = 7;
constexpr double TargetRatio = 1.0;

// The wall time of program with its output thrown away; none when it fails.
std::optional<double> TimedRun(const QString& program, const QStringList& arguments,
                               const QString& folder = {}) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setWorkingDirectory(folder);
    const auto start = TClock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return MillisecondsSince(start);
}

bool MakeFiles(const std::string& folder) {
    for (int i = 0; i < Entries; ++i) {
        const std::string name = folder + "/file" + std::to_string(100000 + i) + ".txt";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
    }
    return true;
}

// Pane and reference in turn; prints both medians and their ratio.
bool Compare(const char* what, const std::function<double()>& pane,
             const std::function<std::optional<double>()>& reference, const char* referenceName) {
    std::vector<double> paneTimes, referenceTimes;
    for (int run = 0; run < Runs; ++run) {
        paneTimes.push_back(pane());
        const auto referenceTime = reference();
        if (!referenceTime) {
            std::fprintf(stderr, "%s failed\n", referenceName);
            return false;
        }
        referenceTimes.push_back(*referenceTime);
    }
    const double paneMedian = Median(paneTimes), referenceMedian = Median(referenceTimes);
    const double ratio = paneMedian / referenceMedian;
    std::printf("%s, %d entries, median of %d runs\n", what, Entries, Runs);
    std::printf("  pane           %8.1f ms\n", paneMedian);
    std::printf("  %-14s %8.1f ms\n", referenceName, referenceMedian);
    std::printf("  ratio          %8.2f (target <= %.2f): %s\n", ratio, TargetRatio,
                ratio <= TargetRatio ? "met" : "MISSED");
    return ratio <= TargetRatio;
}

int Measure(const QTemporaryDir& work) {
    const std::string folder = work.filePath(QStringLiteral("files")).toStdString();
    const std::string archives = work.filePath(QStringLiteral("archives")).toStdString();
    const std::string archive = archives + "/members.zip";
    if (::mkdir(folder.c_str(), 0755) != 0 || ::mkdir(archives.c_str(), 0755) != 0 ||
        !MakeFiles(folder) ||
        !TimedRun("zip", {"-q", "-0", "-r", QString::fromStdString(archive), "."},
                  QString::fromStdString(folder))) {
        std::fputs("cannot make the folder and the archive\n", stderr);
        return 2;
    }
    const std::string ini = work.filePath(QStringLiteral("kestra.ini")).toStdString();
    WritePrivateProfileString("Kestra", "Version", "2.0", ini);
    WritePrivateProfileString("Kestra", "Browser1Path", folder, ini);
    WritePrivateProfileString("Kestra", "Browser2Path", archives, ini);
    TMainWindow window({ini, work.path().toStdString(), work.path().toStdString()},
                       QStringLiteral("Kestra 2.0"));
    window.SetupWindow();
    window.show();
    QApplication::processEvents();

    TBrowserPane& lister = *window.LeftPane();
    const auto listFolder = [&] {
        const auto start = TClock::now();
        lister.Refresh();
        QApplication::processEvents();
        return MillisecondsSince(start);
    };
    const auto ls = [&] { return TimedRun("ls", {"-l", QString::fromStdString(folder)}); };

    TBrowserPane& opener = *window.RightPane();
    TFileListBox& list = *opener.FileList();
    const auto doubleClick = [&](int row) { emit list.doubleClicked(list.model()->index(row, 0)); };
    const auto openArchive = [&] {
        const auto start = TClock::now();
        doubleClick(list.Count() - 1); // members.zip, after the parent line
        QApplication::processEvents();
        const double time = MillisecondsSince(start);
        if (opener.ArchiveId == 0 || list.Count() != Entries + 1) {
            std::fputs("the archive did not open with every member\n", stderr);
            std::exit(2);
        }
        doubleClick(0); // the line that closes it
        QApplication::processEvents();
        return time;
    };
    const auto unzip = [&] { return TimedRun("unzip", {"-Z1", QString::fromStdString(archive)}); };

    const bool folderMet = Compare("Folder listing", listFolder, ls, "ls -l");
    const bool archiveMet = Compare("ZIP opening", openArchive, unzip, "unzip -Z1");
    return folderMet && archiveMet ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTemporaryDir work;
    if (!work.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 2;
    }
    return Measure(work);
}
