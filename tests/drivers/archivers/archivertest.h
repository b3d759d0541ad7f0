#pragma once

// What the archiver tests share: a user whose option dialogs are recorded,
// an object built on a settings file in a temporary folder, and the command
// script its slots' parts make, compared without writing anything.

#include "drivers/compressionobject.h"
#include "platform/files.h"
#include "shell/commandfile.h"

#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestra::test {

template <class TObject> class TBench {
public:
    TScriptedUser User;
    TTempFolder Folder;
    std::string SettingsFile = Folder.File("kestra.ini");
    TDriverHost Host{User, User, SettingsFile};

    // A new object on the settings file as it is now.
    std::unique_ptr<TObject> Make() { return std::make_unique<TObject>(Host); }
};

// The script after run has added its parts to a fresh one.
inline TCommandScript ScriptOf(const std::function<void(TCommandScript&)>& run) {
    TCommandScript script;
    run(script);
    return script;
}

// The command file's text of that script.
inline std::string CommandsOf(const std::function<void(TCommandScript&)>& run) {
    return ScriptOf(run).Text();
}

// The text of the list named file in script.
inline std::string ListIn(const TCommandScript& script, const std::string& file) {
    const TListFile* list = script.List(file);
    return list != nullptr ? list->Text : "<no list file>";
}

inline std::string List1() {
    return IncludeListName(1);
}
inline std::string List2() {
    return IncludeListName(2);
}

// The reference to the first password of a script, as a line holds it.
inline const std::string Password1 = "\"$KESTRA_PASSWORD_1\"";

inline TListLine FileLine(const std::string& name) {
    return {name + "  1234  01-02-93", name, 1234, false};
}
inline TListLine DirectoryLine(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

// One row of a driver's line table: options set on a fresh object with the
// defaults, the slots whose parts are added to a script, the password
// answers given, and the command file's text expected.
template <class TObject> struct TLineCase {
    using TStep = std::function<void(TObject&)>;
    using TRun = std::function<void(TObject&, TCommandScript&)>;
    using TAnswers = std::deque<std::optional<std::string>>;

    TLineCase(const char* label, TStep set, TRun run, std::string expected, TAnswers answers = {})
        : Label(label), Set(std::move(set)), Run(std::move(run)), Expected(std::move(expected)),
          Answers(std::move(answers)) {}

    const char* Label;
    TStep Set;
    TRun Run;
    std::string Expected;
    TAnswers Answers;
};

template <class TObject> void PrintTo(const TLineCase<TObject>& c, std::ostream* out) {
    *out << c.Label;
}

// Runs one row: the prompt is asked exactly once per answer given.
template <class TObject> void ExpectLines(const TLineCase<TObject>& c) {
    TBench<TObject> bench;
    const auto object = bench.Make();
    c.Set(*object);
    bench.User.InputAnswers = c.Answers;
    const std::size_t asked = c.Answers.size();

    EXPECT_EQ(CommandsOf([&](TCommandScript& script) { c.Run(*object, script); }), c.Expected);
    EXPECT_EQ(bench.User.InputRequests.size(), asked);
    for (const TInputRequest& request : bench.User.InputRequests) {
        EXPECT_EQ(request.Caption, "Password Protection");
        EXPECT_EQ(request.Prompt, "Enter password:");
    }
}

} // namespace kestra::test
