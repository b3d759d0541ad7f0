// Wall time of adding one 1 KiB file to an existing 200 MiB archive of each
// kind, as Compress does it: the line the kind's driver writes into the
// command file, run by the shell in the source folder with the program
// folder's front-ends first on PATH. Beside it the Linux archiver run
// directly on the same archive (zip, jlha, arc, arj); ZOO has no Linux
// writer, so Kestra's is set against cp of the archive, the least that a
// writer that rewrites the archive can cost. Each figure is the median of
// several runs taken in turn; each run adds a file of its own, since a
// front-end may rightly refuse to replace a member without asking. The
// archives hold incompressible data, so that
// they stay 200 MiB, and are made in a temporary folder and removed.

#include "bench/timing.h"
#include "drivers/archivertable.h"
#include "platform/files.h"
#include "shell/commandfile.h"
#include "shell/shellpaths.h"
#include "support/scripteduser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestra;
using namespace kestra::bench;

constexpr int Runs = 3;
constexpr int Parts = 4;
constexpr std::size_t PartSize = std::size_t{50} << 20; // four make 200 MiB
constexpr std::size_t AddedSize = 1024;

using TArguments = std::vector<std::string>;

struct TKind {
    const char* Extension;
    TArchiverId Id;
    TArguments Make; // followed by the archive and the parts
    // What the front-end is set against, for the archive and the added file.
    TArguments (*Reference)(const std::string& archive, const std::string& added);
};

// Runs arguments in folder with standard output and error dropped; true
// when it ended with 0.
bool Run(const std::vector<std::string>& arguments, const std::string& folder) {
    std::fflush(nullptr); // or the child's freopen writes what is still buffered
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        if (::chdir(folder.c_str()) == 0) {
            ::execvp(argv[0], argv.data());
        }
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::optional<double> TimedRun(const std::vector<std::string>& arguments,
                               const std::string& folder) {
    const auto start = TClock::now();
    if (!Run(arguments, folder)) {
        return std::nullopt;
    }
    return MillisecondsSince(start);
}

bool WriteRandomFile(const std::string& path, std::size_t size, std::mt19937_64& random) {
    std::ofstream out(path, std::ios::binary);
    std::vector<std::uint64_t> block(1 << 16);
    for (std::size_t done = 0; out && done < size; done += block.size() * 8) {
        for (std::uint64_t& word : block) {
            word = random();
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(std::min(block.size() * 8, size - done)));
    }
    return static_cast<bool>(out);
}

// The line Compress writes for the kind, as a shell command.
std::optional<std::string> CompressLine(TArchiverTable& archivers, const TKind& kind,
                                        const std::string& archive, const std::string& name) {
    TCompressionObject* object = archivers.ArchiverById(kind.Id);
    const TSelection selection = {{name, name, AddedSize, false}};
    TCommandScript script;
    TCommandPart part =
        object->CompressCommand(script, archive, {IncludeListName(1), &selection}, false);
    if (part.Failed() || part.Lines.empty()) {
        return std::nullopt;
    }
    script.Add(std::move(part));
    if (!WriteCommandScript(script).empty()) {
        return std::nullopt;
    }
    return script.Text();
}

// The file a run adds: kestra0.txt, ref0.txt, ...
std::string AddedName(const char* who, int run) {
    return who + std::to_string(run) + ".txt";
}

// Whether Kestra's reader finds every file the front-end was to add: a
// front-end that added nothing would be timed for nothing.
bool HoldsEveryAddition(const TKind& kind, const std::string& archive) {
    TArchiveDirectory directory;
    if (ReadArchive(KindOf(kind.Id), archive, directory) != 0) {
        return false;
    }
    for (int run = 0; run < Runs; ++run) {
        if (std::none_of(
                directory.Members.begin(), directory.Members.end(),
                [&](const TArchiveMember& m) { return m.Name == AddedName("kestra", run); })) {
            return false;
        }
    }
    return true;
}

struct TFigures {
    double Kestra;
    double Reference;
};

std::optional<TFigures> Measure(TArchiverTable& archivers, const TKind& kind,
                                const std::string& folder, const std::vector<std::string>& parts) {
    const std::string archive = folder + "/big." + std::string(kind.Extension);
    TArguments make = kind.Make;
    make.push_back(archive);
    make.insert(make.end(), parts.begin(), parts.end());
    if (!Run(make, folder)) {
        std::fprintf(stderr, "%s: the archive cannot be made\n", kind.Extension);
        return std::nullopt;
    }
    std::vector<double> kestraTimes, referenceTimes;
    for (int run = 0; run < Runs; ++run) {
        const std::optional<std::string> line =
            CompressLine(archivers, kind, archive, AddedName("kestra", run));
        if (!line) {
            std::fprintf(stderr, "%s: the line cannot be written\n", kind.Extension);
            return std::nullopt;
        }
        const auto kestraTime = TimedRun({"/bin/sh", "-c", *line}, folder);
        const auto referenceTime = TimedRun(kind.Reference(archive, AddedName("ref", run)), folder);
        if (!kestraTime || !referenceTime) {
            std::fprintf(stderr, "%s: a run failed:\n%s", kind.Extension, line->c_str());
            return std::nullopt;
        }
        kestraTimes.push_back(*kestraTime);
        referenceTimes.push_back(*referenceTime);
    }
    if (!HoldsEveryAddition(kind, archive)) {
        std::fprintf(stderr, "%s: the front-end did not add every file\n", kind.Extension);
        return std::nullopt;
    }
    std::filesystem::remove(archive);
    std::filesystem::remove(archive + ".copy");
    return TFigures{Median(kestraTimes), Median(referenceTimes)};
}

int MeasureAll(const std::string& folder) {
    std::mt19937_64 random(2026);
    std::vector<std::string> parts;
    for (int i = 0; i < Parts; ++i) {
        parts.push_back("part" + std::to_string(i) + ".bin");
        if (!WriteRandomFile(folder + "/" + parts.back(), PartSize, random)) {
            std::fputs("cannot write the data\n", stderr);
            return 2;
        }
    }
    for (int run = 0; run < Runs; ++run) {
        for (const char* who : {"kestra", "ref"}) {
            if (!WriteRandomFile(folder + "/" + AddedName(who, run), AddedSize, random)) {
                return 2;
            }
        }
    }
    const std::string path = std::string(KESTRA_BENCH_TOOLS) + ":" + std::getenv("PATH");
    ::setenv("PATH", path.c_str(), 1);
    // Nobody answers: the drivers' default options ask nothing on Compress.
    test::TScriptedUser user;
    TDriverHost host{user, user, folder + "/kestra.ini"};
    TArchiverTable archivers(host);
    const TKind kinds[] = {
        {"zip",
         TArchiverId::Zip,
         {"zip", "-q", "-0"},
         [](const std::string& a, const std::string& f) {
             return TArguments{"zip", "-q", a, f};
         }},
        {"lzh",
         TArchiverId::Lzh,
         {"jlha", "a"},
         [](const std::string& a, const std::string& f) {
             return TArguments{"jlha", "a", a, f};
         }},
        {"zoo",
         TArchiverId::Zoo,
         {"zoo", "a"},
         [](const std::string& a, const std::string&) {
             return TArguments{"cp", a, a + ".copy"};
         }},
        {"pak",
         TArchiverId::Pak,
         {"arc", "a"},
         [](const std::string& a, const std::string& f) {
             return TArguments{"arc", "a", a, f};
         }},
        {"arj",
         TArchiverId::Arj,
         {"arj", "a", "-m0"},
         [](const std::string& a, const std::string& f) {
             return TArguments{"arj", "a", a, f};
         }},
    };
    std::printf("adding one %zu-byte file to a %zu MiB archive, median of %d runs (%s build)\n",
                AddedSize, Parts * (PartSize >> 20), Runs,
                *KESTRA_BENCH_BUILD_TYPE ? KESTRA_BENCH_BUILD_TYPE : "unoptimized");
    std::printf("kind  %12s  %12s  %8s  reference\n", "front-end ms", "reference ms", "ratio");
    int result = 0;
    for (const TKind& kind : kinds) {
        const std::optional<TFigures> figures = Measure(archivers, kind, folder, parts);
        if (!figures) {
            result = 2;
            continue;
        }
        std::printf("%-4s  %12.1f  %12.1f  %8.2f  %s\n", kind.Extension, figures->Kestra,
                    figures->Reference, figures->Kestra / figures->Reference,
                    kind.Reference("", "").front().c_str());
    }
    DeleteShellFiles();
    return result;
}

} // namespace

int main() {
    std::string pattern = std::filesystem::temp_directory_path() / "kestra-addone-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const int result = MeasureAll(pattern);
    std::filesystem::remove_all(pattern);
    return result;
}
