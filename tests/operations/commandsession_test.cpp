// The order of work every session operation shares, with a scripted user and
// the real session runner, without a terminal window: the script is written
// only when it is whole, and the session carries the script's passwords.

#include "operations/commandsession.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using test::Line;

class CommandSessionTest : public test::OperationSession {
protected:
    void SetUp() override { DeleteShellFiles(); }

    TPaneState Pane(TSelection selection = {Line("a.txt")}) const {
        return {PaneFolder, TArchiverId::None, "", std::move(selection), {}};
    }

    std::string InPane(const std::string& name) const { return PaneFolder + "/" + name; }
};

// The lines run in the operation's folder with the passwords the script
// holds; neither the command file nor the list ever holds a password.
TEST_F(CommandSessionTest, TheSessionRunsTheWholeScriptWithItsPasswords) {
    const std::string password = "pa ss'\"$x";
    const TOperationResult result =
        RunCommandSession(Context(Pane()), "Caption", PaneFolder, [&](TCommandScript& script) {
            TCommandPart part;
            const std::string reference = script.PasswordReference(part);
            part.Passwords.emplace_back(script.PasswordVariable(part), password);
            part.Lines = {"printf %s " + reference + " > out\n",
                          "cp \"$KESTRA_COMMAND_FILE\" commands\n"};
            part.List = TListFile{IncludeListName(1), "a.txt\n"};
            script.Add(std::move(part));
            script.Lines.push_back("cp '" + IncludeListName(1) + "' list\n");
            return TOperationResult::Done();
        });

    EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
    EXPECT_EQ(Runner.Runs, 1);
    EXPECT_EQ(test::ReadFile(InPane("out")), password);
    EXPECT_EQ(test::ReadFile(InPane("list")), "a.txt\n");
    const std::string commands = test::ReadFile(InPane("commands")).value_or("");
    EXPECT_EQ(commands, "$NOPROMPT\nprintf %s \"$KESTRA_PASSWORD_1\" > out\n"
                        "cp \"$KESTRA_COMMAND_FILE\" commands\n"
                        "cp '" +
                            IncludeListName(1) + "' list\n");
    EXPECT_FALSE(FileExists(CommandFileName()));
    EXPECT_FALSE(FileExists(IncludeListName(1)));
}

// A part that fails is told under the operation's caption, and nothing of
// the script reaches the disk: no command file, no list, no session.
TEST_F(CommandSessionTest, AFailedPartWritesNothingAndStartsNoSession) {
    const TOperationContext context = Context(Pane());
    const TOperationResult result =
        RunCommandSession(context, "Caption", PaneFolder, [&](TCommandScript& script) {
            TCommandPart first;
            first.Lines = {"echo ran > ran\n"};
            first.List = TListFile{IncludeListName(1), "a.txt\n"};
            EXPECT_EQ(AddPart(context, "Caption", script, first).Code, TOutcome::Done);
            TCommandPart refused;
            refused.Reason = "Why not.";
            return AddPart(context, "Caption", script, refused);
        });

    EXPECT_EQ(result.Code, TOutcome::Failed);
    EXPECT_EQ(result.Message, "Why not.");
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].Caption, "Caption");
    EXPECT_EQ(User.Messages[0].Text, "Why not.");
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_FALSE(FileExists(CommandFileName()));
    EXPECT_FALSE(FileExists(IncludeListName(1)));
    EXPECT_FALSE(FileExists(InPane("ran")));
}

// A part with nothing in it (an archiver without the operation) is no
// failure, and adds nothing.
TEST_F(CommandSessionTest, AnEmptyPartIsNoFailure) {
    TCommandScript script;
    EXPECT_EQ(AddPart(Context(Pane()), "Caption", script, {}).Code, TOutcome::Done);
    EXPECT_EQ(script, TCommandScript{});
    EXPECT_TRUE(User.Messages.empty());
}

// The refusal beeps, and only when there is nothing to work on.
TEST_F(CommandSessionTest, AnEmptySelectionIsRefusedWithABeep) {
    EXPECT_FALSE(RefuseEmptySelection(Context(Pane())));
    EXPECT_EQ(User.Beeps, 0);
    EXPECT_TRUE(RefuseEmptySelection(Context(Pane({}))));
    EXPECT_EQ(User.Beeps, 1);
}

} // namespace
} // namespace kestra
