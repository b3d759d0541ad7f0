#pragma once

// The driver of one outside archiver. It keeps the archiver's options, stores
// them in its own section of the settings file, turns each requested
// operation into one command line with the include list it reads, and reads
// its kind of archive's directory. It writes no file and runs no archiver:
// the caller assembles the parts into its command script, has it written and
// starts the shell session.

#include "drivers/driversettings.h"
#include "drivers/userinterface.h"
#include "formats/archivemember.h"
#include "platform/profile.h"
#include "shell/commandscript.h"
#include "shell/selection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The include list a line reads: the file the archiver reads it from and
// the lines whose names it holds (none: every file).
struct TListRequest {
    std::string File;
    const TSelection* Selection = nullptr;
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

    // The operations, in their fixed order. Each line slot returns
    // the part it contributes to script, which it only reads: its line, the
    // include list the line reads and the passwords the line refers to,
    // numbered after script's own; or why the line cannot be had. The base
    // versions return nothing: an archiver without an operation keeps the
    // base one, and a caller's line for it is simply left out (no line, no
    // reason: the operation's other lines still run).
    //
    // Inverts the toggle of commandId, or runs the dialog of its option
    // group; any other command id does nothing.
    virtual void OptionsDialog(int commandId);
    virtual TCommandPart CompressCommand(const TCommandScript& script, const std::string& archive,
                                         const TListRequest& list, bool move);
    // members none: the whole archive, and the line names no list.
    virtual TCommandPart UncompressCommand(const TCommandScript& script, const std::string& archive,
                                           const std::optional<TListRequest>& members);
    virtual TCommandPart ViewFilesCommand(const TCommandScript& script, const std::string& archive,
                                          const std::optional<TListRequest>& members);
    virtual TCommandPart ListCommand(const TCommandScript& script, const std::string& archive);
    virtual TCommandPart ExtractAllCommand(const TCommandScript& script,
                                           const std::string& archive);
    virtual TCommandPart FixCommand(const TCommandScript& script, const std::string& archive);
    virtual TCommandPart TestCommand(const TCommandScript& script, const std::string& archive);
    virtual TCommandPart CommentCommand(const TCommandScript& script, const std::string& archive);
    virtual TCommandPart SelfExtractCommand(const TCommandScript& script,
                                            const std::string& archive);
    virtual TCommandPart DeleteCommand(const TCommandScript& script, const std::string& archive,
                                       const TListRequest& list);
    // The include list of list: one exact name per line, or "every file"
    // when there is no selection. Names that cannot be listed (see
    // UnlistableReason) are left out and the user is told.
    virtual TListFile IncludeList(const TListRequest& list);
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
    // in the session's environment (as -s"$VARIABLE"), noting the password
    // in part, which is to join script; "" when the user gave none. The
    // password itself never enters a command line.
    std::string PasswordSwitch(const TCommandScript& script, TCommandPart& part,
                               std::string_view switchText);

    // Adds line (a whole line, with its line end) to part. A name holding a
    // line feed or a Ctrl-Z cannot be carried by a line: the runner would
    // run what follows the break as a command of its own. Such a line is
    // refused, and part fails with the reason for the operation to show.
    static void AddLine(TCommandPart& part, std::string line);

    // Adds the include list of list (none: no list) to part, unless part
    // has failed.
    void AddList(TCommandPart& part, const std::optional<TListRequest>& list);

    // A part of line alone.
    static TCommandPart LinePart(std::string line);

    // A part that holds the include list of list (none: no list) and awaits
    // its line. The list comes first so that the user hears of left-out
    // names before a password is asked for.
    TCommandPart ListPart(const std::optional<TListRequest>& list);

    // The list file that members names; "" for the whole archive.
    static std::string ListFileOf(const std::optional<TListRequest>& members);

    TDriverHost& Host;

private:
    const TDefaultPrograms DefaultPrograms;

    TSettingsDeclaration DeclaredSettings();

    // Inverts the toggle of commandId and shows its check mark; false when
    // commandId is no toggle of this object.
    bool InvertToggle(int commandId);
};

} // namespace kestra
