// Wall time of a pane listing a folder of 100,000 files (or the count given
// as the argument) against ls -l of that folder, and of a pane opening a ZIP
// archive of as many members against unzip -Z1 of that file; each the median
// of several runs taken in turn, on the offscreen platform. A pane's time
// includes filling its list and painting it once. The target: at most the
// reference's time. While the pane reads, the window goes on answering: the
// longest time it answered nothing is measured by a timer ticking every
// millisecond; the target: at most 100 ms. Beside them, the heap
// memory a pane holds per line beyond the bytes of the line's name, for the
// folder and for the archive; the target: at most 120 bytes. The folder is
// filled with empty files and zipped by Info-ZIP's zip in a temporary folder,
// removed afterwards.

#include "app/mainwindow.h"
#include "bench/timing.h"
#include "browser/browserpane.h"
#include "platform/profile.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestra;
using namespace kestra::bench;

constexpr int DefaultEntries = 100000;
constexpr int Runs = 7;
constexpr double TargetRatio = 1.0;
constexpr double TargetBytesPerLine = 120;
constexpr double TargetStall = 100;

// The longest gap between the ticks of a timer that ticks every millisecond
// while work runs: the longest time the window answered nothing.
class TStallWatch {
public:
    TStallWatch() {
        Ticks.setInterval(1);
        QObject::connect(&Ticks, &QTimer::timeout, [this] { Tick(); });
    }

    double During(const std::function<void()>& work) {
        Longest = 0;
        Last = TClock::now();
        Ticks.start();
        work();
        Tick();
        Ticks.stop();
        return Longest;
    }

private:
    void Tick() {
        Longest = std::max(Longest, MillisecondsSince(Last));
        Last = TClock::now();
    }

    QTimer Ticks;
    TClock::time_point Last;
    double Longest = 0;
};

// Prints the median of the longest stalls of the runs.
bool ReportStalls(const std::vector<double>& stalls) {
    const double stall = Median(stalls);
    const bool met = stall <= TargetStall;
    std::printf("  longest stall  %8.1f ms (target <= %.0f): %s\n", stall, TargetStall,
                met ? "met" : "MISSED");
    return met;
}

// The bytes the program's heap holds, the blocks mapped on their own (every
// large buffer) among them.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Prints the heap grown from before per line beyond the lines' names.
bool ReportMemory(const char* what, double before, double nameBytes, int entries) {
    const double perLine = (HeapBytes() - before - nameBytes) / entries;
    const bool met = perLine <= TargetBytesPerLine;
    std::printf("%s, %d entries: %.1f bytes per line beyond its name (target <= %.0f): %s\n", what,
                entries, perLine, TargetBytesPerLine, met ? "met" : "MISSED");
    return met;
}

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

// The bytes of the files' names; none when a file cannot be made.
std::optional<double> MakeFiles(const std::string& folder, int entries) {
    double nameBytes = 0;
    for (int i = 0; i < entries; ++i) {
        const std::string name = "file" + std::to_string(100000 + i) + ".txt";
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return std::nullopt;
        }
        ::close(fd);
        nameBytes += static_cast<double>(name.size());
    }
    return nameBytes;
}

// Pane and reference in turn; prints both medians and their ratio.
bool Compare(const char* what, int entries, const std::function<double()>& pane,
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
    std::printf("%s, %d entries, median of %d runs\n", what, entries, Runs);
    std::printf("  pane           %8.1f ms\n", paneMedian);
    std::printf("  %-14s %8.1f ms\n", referenceName, referenceMedian);
    std::printf("  ratio          %8.2f (target <= %.2f): %s\n", ratio, TargetRatio,
                ratio <= TargetRatio ? "met" : "MISSED");
    return ratio <= TargetRatio;
}

int Measure(const QTemporaryDir& work, int entries) {
    const std::string folder = work.filePath(QStringLiteral("files")).toStdString();
    const std::string archives = work.filePath(QStringLiteral("archives")).toStdString();
    const std::string archive = archives + "/members.zip";
    const bool folders = ::mkdir(folder.c_str(), 0755) == 0 && ::mkdir(archives.c_str(), 0755) == 0;
    const std::optional<double> nameBytes = folders ? MakeFiles(folder, entries) : std::nullopt;
    if (!nameBytes || !TimedRun("zip", {"-q", "-0", "-r", QString::fromStdString(archive), "."},
                                QString::fromStdString(folder))) {
        std::fputs("cannot make the folder and the archive\n", stderr);
        return 2;
    }
    const std::string ini = work.filePath(QStringLiteral("kestra.ini")).toStdString();
    WritePrivateProfileString("Kestra", "Version", "2.0", ini);
    WritePrivateProfileString("Kestra", "Browser1Path", folder, ini);
    WritePrivateProfileString("Kestra", "Browser2Path", archives, ini);
    const double heapBeforeWindow = HeapBytes();
    TMainWindow window({ini, work.path().toStdString(), work.path().toStdString()},
                       QStringLiteral("Kestra 2.0"));
    window.SetupWindow();
    window.show();
    QApplication::processEvents();
    // The window itself weighs in the folder's figure: a little for a
    // million lines.
    const bool folderMemoryMet = ReportMemory("Folder pane", heapBeforeWindow, *nameBytes, entries);

    TStallWatch watch;
    std::vector<double> folderStalls, archiveStalls;
    TBrowserPane& lister = *window.LeftPane();
    const auto listFolder = [&] {
        const auto start = TClock::now();
        folderStalls.push_back(watch.During([&] {
            lister.Refresh();
            QApplication::processEvents();
        }));
        return MillisecondsSince(start);
    };
    const auto ls = [&] { return TimedRun("ls", {"-l", QString::fromStdString(folder)}); };

    TBrowserPane& opener = *window.RightPane();
    TFileListBox& list = *opener.FileList();
    const auto doubleClick = [&](int row) { emit list.doubleClicked(list.model()->index(row, 0)); };
    const auto openArchive = [&] {
        const auto start = TClock::now();
        archiveStalls.push_back(watch.During([&] {
            doubleClick(list.Count() - 1); // members.zip, after the parent line
            QApplication::processEvents();
        }));
        const double time = MillisecondsSince(start);
        if (opener.Location().ArchiveId == TArchiverId::None || list.Count() != entries + 1) {
            std::fputs("the archive did not open with every member\n", stderr);
            std::exit(2);
        }
        doubleClick(0); // the line that closes it
        QApplication::processEvents();
        return time;
    };
    const auto unzip = [&] { return TimedRun("unzip", {"-Z1", QString::fromStdString(archive)}); };

    const double heapBeforeArchive = HeapBytes();
    doubleClick(list.Count() - 1);
    const bool archiveMemoryMet = ReportMemory("ZIP pane", heapBeforeArchive, *nameBytes, entries);
    doubleClick(0);

    const bool folderMet = Compare("Folder listing", entries, listFolder, ls, "ls -l");
    const bool folderAnswered = ReportStalls(folderStalls);
    const bool archiveMet = Compare("ZIP opening", entries, openArchive, unzip, "unzip -Z1");
    const bool archiveAnswered = ReportStalls(archiveStalls);
    return folderMet && folderAnswered && archiveMet && archiveAnswered && folderMemoryMet &&
                   archiveMemoryMet
               ? 0
               : 1;
}

} // namespace

// The argument, when given, is the number of files and members.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : DefaultEntries;
    if (entries <= 0) {
        std::fputs("usage: panelist_bench [entries]\n", stderr);
        return 2;
    }
    const QTemporaryDir work;
    if (!work.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 2;
    }
    return Measure(work, entries);
}
