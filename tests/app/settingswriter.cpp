// Writes the settings file over and over as Save Options or Path Setup
// writes it, through their own code, alternating between two sets of
// values: the kill test stops it at moments of its choosing and looks at
// what is left. Iteration i writes set (first + i) % 2; a count of 0 goes
// on until the program is killed.
//
//   settingswriter options FILE SET0.ini SET1.ini FIRST COUNT
//     Save Options of an archiver table that read its options from SETn.ini,
//     the shell configuration "n" + "n".
//   settingswriter pathsetup FILE FOLDER0 FOLDER1 FIRST COUNT
//     Path Setup's OK with every field of set n: FOLDERn (which holds a
//     kestra program) as Kestra's folder, "true" or "false" as every program,
//     and a work folder of the set's own.

#include "app/saveoptions.h"
#include "dialogs/pathsetup.h"
#include "support/scripteduser.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace kestra {
namespace {

struct TArguments {
    std::string Mode;
    std::string File;
    std::string Sets[2];
    int First = 0;
    long Count = 0;
};

// One archiver table for each set, as Save Options finds it.
struct TOptionsSet {
    test::TScriptedUser User;
    TDriverHost Host;
    TArchiverTable Archivers;
    explicit TOptionsSet(const std::string& source) : Host{User, User, source}, Archivers(Host) {}
};

template <typename TWriteSet> int WriteSets(const TArguments& arguments, TWriteSet writeSet) {
    for (long i = 0; arguments.Count == 0 || i < arguments.Count; ++i) {
        if (!writeSet((arguments.First + i) % 2)) {
            return 1;
        }
    }
    return 0;
}

int SaveOptionsSets(const TArguments& arguments) {
    std::unique_ptr<TOptionsSet> sets[2] = {std::make_unique<TOptionsSet>(arguments.Sets[0]),
                                            std::make_unique<TOptionsSet>(arguments.Sets[1])};
    return WriteSets(arguments, [&](long set) {
        const bool on = set == 1;
        return SaveOptions(arguments.File, sets[set]->Archivers, on, on).empty();
    });
}

TPathTexts PathTexts(const std::string& kestraFolder, long set) {
    TPathTexts texts;
    for (const TPathField& field : PathFields()) {
        texts[field.Id] = set == 0 ? "true" : "false";
    }
    texts[201] = kestraFolder;
    texts[240] = "/var/tmp/kestra-work-" + std::to_string(set);
    return texts;
}

int PathSetupSets(const TArguments& arguments) {
    test::TScriptedUser user;
    TDriverHost host{user, user, arguments.File};
    TArchiverTable archivers(host);
    std::string programDirectory;
    std::string workDirectory;
    std::string editorName;
    std::string scanProgramName;
    TPathSetupTarget target{programDirectory, workDirectory, editorName,
                            scanProgramName,  archivers,     arguments.File};
    const TPathTexts texts[2] = {PathTexts(arguments.Sets[0], 0), PathTexts(arguments.Sets[1], 1)};
    return WriteSets(arguments,
                     [&](long set) { return !TakeOverPathFields(texts[set], target).has_value(); });
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: settingswriter options|pathsetup FILE SET0 SET1 FIRST COUNT\n");
        return 2;
    }
    const kestra::TArguments arguments{
        argv[1], argv[2], {argv[3], argv[4]}, std::atoi(argv[5]), std::atol(argv[6])};
    return arguments.Mode == "options" ? kestra::SaveOptionsSets(arguments)
                                       : kestra::PathSetupSets(arguments);
}
