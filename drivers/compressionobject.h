#pragma once

// The driver of one outside archiver. It keeps the archiver's options, stores
// them in its own section of the settings file, turns each requested
// operation into one command line appended to the command file, writes
// include lists and reads its kind of archive's directory. It never runs an
// archiver: the caller starts the shell session once all lines are in.

#include "drivers/driversettings.h"
#include "drivers/userinterface.h"
#include "formats/archivemember.h"
#include "platform/profile.h"
#include "shell/selection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// What a command slot did with the command file.
struct TSlotResult {
    bool Written = false; // its line (and list) are in the command file
    std::string Reason;   // why not, when a line was due and could not be written; empty otherwise
    bool Failed() const { return !Written && !Reason.empty(); }
};

// A toggle of the archiver's options popup and the flag it inverts.
struct TToggle {
    int CommandId;
    bool* Flag;
};

// What every object is given: where it shows its dialogs and messages, the
// menu bar whose check marks it sets, and the settings file it reads.
struct TDriverHost {
    TUserInterface& Ui;
    TMenuBar& Menu;
    std::string SettingsFile;
};

// The programs an object starts unless Path Setup names others, each read
// under its key ("CompName", "UncompName", "FixName", "SelfExtractName");
// none for a program its archiver does not have.
struct TDefaultPrograms {
    const char* Comp = nullptr;
    const char* Uncomp = nullptr;
    const char* Fix = nullptr;
    const char* SelfExtract = nullptr;
};

// True when text holds a line feed or a Ctrl-Z, which no command line can
// carry: the runner reads the command file line by line, as a text file.
bool BreaksLine(std::string_view text);

class TCompressionObject {
public:
    virtual ~TCompressionObject() = default;
    TCompressionObject(const TCompressionObject&) = delete;
    TCompressionObject& operator=(const TCompressionObject&) = delete;

    // The operations, in their fixed order. The base command slots
    // do nothing: an archiver without an operation keeps the base one, and
    // a caller's line for it is simply not written (nothing written, no
    // reason: the operation's other lines still run). A slot that builds a
    // line reports whether it reached the command file, and why not.
    //
    // Inverts the toggle of commandId, or runs the dialog of its option
    // group; any other command id does nothing.
    virtual void OptionsDialog(int commandId);
    virtual TSlotResult CompressCommand(const std::string& archive, const std::string& listFile,
                                        bool move);
    virtual TSlotResult UncompressCommand(const std::string& archive, const std::string& listFile,
                                          bool useList);
    virtual TSlotResult ViewFilesCommand(const std::string& archive, const std::string& listFile,
                                         bool useList);
    virtual TSlotResult ListCommand(const std::string& archive);
    virtual TSlotResult ExtractAllCommand(const std::string& archive);
    virtual TSlotResult FixCommand(const std::string& archive);
    virtual TSlotResult TestCommand(const std::string& archive);
    virtual TSlotResult CommentCommand(const std::string& archive);
    virtual TSlotResult SelfExtractCommand(const std::string& archive);
    virtual TSlotResult DeleteCommand(const std::string& archive, const std::string& listFile);
    // Writes listFile from selection, or "every file" when there is none.
    // Names that cannot be listed (see UnlistableReason) are left out and the
    // user is told; the list of the others is still written. Failed when the
    // file cannot be written.
    virtual TSlotResult WriteIncludeList(const std::string& listFile, const TSelection* selection);
    virtual void UpdateMenuChecks();
    // Sets the object's declared option keys in settings, which the caller
    // writes once with every other key of the same command.
    virtual void SaveSettings(TProfileEdit& settings);

    // The program names, at most ProgramNameLength characters each.
    static constexpr std::size_t ProgramNameLength = 59;
    std::string CompName;
    std::string UncompName;
    std::string FixName;
    std::string SelfExtractName;

protected:
    explicit TCompressionObject(TDriverHost& host, TDefaultPrograms defaultPrograms = {});

    // Why name (a folder's with isFolder) cannot stand on a line of an
    // include list for exactly that file or folder, as words that follow
    // "The name ..."; empty when it can. No archiver can take a name holding
    // a line feed, nor a file's "*" or one ending in "/*", which the list
    // reads as every file (of a folder), nor a name that leads out of the
    // folder the archiver works in ("..", a full path). A folder's line is "NAME/*", which
    // every name leaves the files of that one folder.
    virtual std::string UnlistableReason(std::string_view name, bool isFolder) const;

    // The object's toggles, in the order in which their check marks are set.
    virtual std::span<const TToggle> Toggles() { return {}; }

    // The option group whose dialog commandId opens, its items in the order
    // in which the dialog transfers them; none for any other command id.
    virtual std::optional<TOptionGroup> OptionGroup(int commandId);

    // The items of a run of flags, in the run's order.
    static std::vector<TTransferItem> Items(std::span<bool> run);

    // The object's options in its settings section, each declared once;
    // the program names are added to them. Each derived constructor reads
    // them with ReadSettings.
    virtual TSettingsDeclaration Settings() { return {}; }
    void ReadSettings();

    // Asks for a password as the archivers' password switches need it; the
    // text to put right after the switch, or none when the user cancelled or
    // typed nothing.
    std::optional<std::string> AskPassword();

    // Asks for a password and gives switchText followed by a reference to it
    // in the session's environment (as -s"$VARIABLE"), or "" when the user
    // gave none. The password itself never enters a command line.
    std::string PasswordSwitch(std::string_view switchText);

    // Appends text (a whole line, or part of one that is left open) to the
    // command file. A name holding a line feed or a Ctrl-Z cannot be carried
    // by a line: the runner would run what follows the break as a command of
    // its own. Such a text is refused; Failed then, and when the command file
    // cannot be written, each with the reason for the operation to show.
    TSlotResult AppendLine(std::string_view text);

    TDriverHost& Host;

private:
    const TDefaultPrograms DefaultPrograms;

    TSettingsDeclaration DeclaredSettings();

    // Inverts the toggle of commandId and shows its check mark; false when
    // commandId is no toggle of this object.
    bool InvertToggle(int commandId);
};

} // namespace kestra
