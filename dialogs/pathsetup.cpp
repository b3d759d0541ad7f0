#include "dialogs/pathsetup.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "shell/shellpaths.h"

#include <array>

namespace kestra {

namespace {

constexpr const char* KestraSection = "Kestra";
constexpr const char* FileErrorCaption = "File Path Error";

enum class TCheck {
    KestraFolder,   // the folder must hold the kestra program
    SessionProgram, // runs in the shell session, whose PATH starts with the tools folder
    OwnProgram,     // Kestra starts it itself, with its own PATH
    None,
};

using TFieldOf = std::string& (*)(TPathSetupTarget&);

struct TPathRule {
    int Id;
    TCheck Check;
    const char* Section;
    const char* Key;
    TFieldOf Field;
    // An archiver's program name: limited to the width of the objects' fields
    // and taken over before its check.
    bool IsArchiverProgram = false;
    // The field that takes the same name: archivers whose one program both
    // compresses and extracts.
    TFieldOf AlsoField = nullptr;
};

using enum TArchiverId;

template <TArchiverId Archiver, std::string TCompressionObject::*Name>
std::string& ProgramName(TPathSetupTarget& target) {
    return target.Archivers.ArchiverById(Archiver)->*Name;
}

template <TArchiverId Archiver>
constexpr TFieldOf CompNameOf = &ProgramName<Archiver, &TCompressionObject::CompName>;
template <TArchiverId Archiver>
constexpr TFieldOf UncompNameOf = &ProgramName<Archiver, &TCompressionObject::UncompName>;

std::string& ProgramDirectoryOf(TPathSetupTarget& target) {
    return target.ProgramDirectory;
}
std::string& WorkDirectoryOf(TPathSetupTarget& target) {
    return target.WorkDirectory;
}
std::string& EditorNameOf(TPathSetupTarget& target) {
    return target.EditorName;
}
std::string& ScanProgramNameOf(TPathSetupTarget& target) {
    return target.ScanProgramName;
}

// The order in which OK takes the fields over. The UUE object keeps its
// encoder in UncompName and its decoder in CompName; the keys follow the
// fields.
constexpr std::array<TPathRule, 14> Rules = {{
    {201, TCheck::KestraFolder, KestraSection, "QORProgramDirectory", &ProgramDirectoryOf},
    {203, TCheck::SessionProgram, "PKZIP", "CompName", CompNameOf<Zip>, true},
    {204, TCheck::SessionProgram, "PKZIP", "UncompName", UncompNameOf<Zip>, true},
    {235, TCheck::SessionProgram, "PKZIP", "fixName",
     &ProgramName<Zip, &TCompressionObject::FixName>, true},
    {236, TCheck::SessionProgram, "PKZIP", "selfExtractName",
     &ProgramName<Zip, &TCompressionObject::SelfExtractName>, true},
    {207, TCheck::SessionProgram, "ZOO", "CompName", CompNameOf<Zoo>, true, UncompNameOf<Zoo>},
    {206, TCheck::SessionProgram, "ARJ", "CompName", CompNameOf<Arj>, true, UncompNameOf<Arj>},
    {209, TCheck::SessionProgram, "PAK", "CompName", CompNameOf<Pak>, true, UncompNameOf<Pak>},
    {205, TCheck::SessionProgram, "LHARC", "CompName", CompNameOf<Lzh>, true, UncompNameOf<Lzh>},
    {237, TCheck::SessionProgram, "UUE", "UncompName", UncompNameOf<Uue>, true},
    {238, TCheck::SessionProgram, "UUE", "compName", CompNameOf<Uue>, true},
    {202, TCheck::SessionProgram, KestraSection, "ScanProgramName", &ScanProgramNameOf},
    {239, TCheck::OwnProgram, KestraSection, "EditorName", &EditorNameOf},
    {240, TCheck::None, KestraSection, "WorkDirectory", &WorkDirectoryOf},
}};

constexpr std::array<TPathField, 14> Fields = {{
    {201, "Kestra Directory"},
    {240, "Kestra Temp Directory"},
    {239, "Editor Program"},
    {203, "PKZip Program"},
    {204, "PKUnZip Program"},
    {235, "PKZip Fix Program"},
    {236, "Self Extracting Program"},
    {205, "LHArc Program"},
    {206, "ARJ Program"},
    {209, "PAK Program"},
    {207, "ZOO Program"},
    {237, "UUEncode Program"},
    {238, "UUDecode Program"},
    {202, "Scan Program"},
}};

// The kestra program that a program folder must hold; a folder typed with a
// trailing '/' gets no second one.
std::string KestraProgramIn(const std::string& folder) {
    const bool endsWithSlash = !folder.empty() && folder.back() == '/';
    return folder + (endsWithSlash ? "" : "/") + "kestra";
}

// A bare name is looked up as the shell session will run it: in the program
// folder's tools first, where Kestra's archiver front-ends live, then on PATH.
bool SessionProgramExists(const std::string& name, const std::string& programDirectory) {
    if (name.find('/') == std::string::npos &&
        FindProgram(JoinPath(JoinPath(programDirectory, "tools"), name))) {
        return true;
    }
    return FindProgram(name).has_value();
}

// The file check: the path whose absence is reported, or none when the field
// passes. An empty program name is no program and passes.
std::optional<std::string> MissingFile(const TPathRule& rule, const std::string& text,
                                       const TPathSetupTarget& target) {
    switch (rule.Check) {
    case TCheck::KestraFolder: {
        const std::string program = KestraProgramIn(text);
        return FileExists(program) ? std::nullopt : std::optional(program);
    }
    case TCheck::SessionProgram:
        if (text.empty() || SessionProgramExists(text, target.ProgramDirectory)) {
            return std::nullopt;
        }
        return text;
    case TCheck::OwnProgram:
        return text.empty() || FindProgram(text) ? std::nullopt : std::optional(text);
    case TCheck::None:
        break;
    }
    return std::nullopt;
}

TPathRefusal FileMissing(int id, const std::string& path) {
    return {id, "File: '" + DisplayName(path) + "' does not exist", FileErrorCaption};
}

void TakeOver(const TPathRule& rule, const std::string& text, TPathSetupTarget& target) {
    rule.Field(target) = text;
    if (rule.AlsoField != nullptr) {
        rule.AlsoField(target) = text;
    }
}

TPathRefusal NotWritten(int id, const std::string& settingsFile, const std::string& problem) {
    return {id,
            "The settings could not be written to " + DisplayName(settingsFile) + ": " + problem +
                ".",
            "Path Setup Configuration"};
}

// One field's check, take-over and key; the refusal that stops the sequence.
std::optional<TPathRefusal> TakeOverField(const TPathRule& rule, const std::string& text,
                                          TPathSetupTarget& target, TProfileEdit& settings) {
    if (rule.IsArchiverProgram) {
        // The objects' fields hold no more; longer text would be cut
        // silently when the settings are read again.
        if (text.size() > TCompressionObject::ProgramNameLength) {
            return TPathRefusal{rule.Id,
                                "Program name: '" + DisplayName(text) + "' is longer than " +
                                    std::to_string(TCompressionObject::ProgramNameLength) +
                                    " characters",
                                FileErrorCaption};
        }
        TakeOver(rule, text, target);
    }
    if (const std::optional<std::string> missing = MissingFile(rule, text, target)) {
        return FileMissing(rule.Id, *missing);
    }
    if (!settings.Set(rule.Section, rule.Key, text)) {
        return NotWritten(rule.Id, target.SettingsFile, "the text holds a line break");
    }
    if (!rule.IsArchiverProgram) {
        TakeOver(rule, text, target);
    }
    return std::nullopt;
}

} // namespace

std::span<const TPathField> PathFields() {
    return Fields;
}

TPathTexts ReadPathFields(TPathSetupTarget& target) {
    TPathTexts texts;
    for (const TPathRule& rule : Rules) {
        texts[rule.Id] = rule.Field(target);
    }
    return texts;
}

// The keys of the fields taken over reach the settings file in one write,
// so that a program stopped half-way leaves the old file or the new one.
// The main window's own settings follow only once the file has them; the
// fields' checks see them taken over one by one all the same.
std::optional<TPathRefusal> TakeOverPathFields(const TPathTexts& texts, TPathSetupTarget& target) {
    std::string programDirectory = target.ProgramDirectory;
    std::string workDirectory = target.WorkDirectory;
    std::string editorName = target.EditorName;
    std::string scanProgramName = target.ScanProgramName;
    TPathSetupTarget pending{programDirectory, workDirectory,    editorName,
                             scanProgramName,  target.Archivers, target.SettingsFile};
    TProfileEdit settings(target.SettingsFile);
    std::optional<TPathRefusal> refusal;
    for (auto rule = Rules.begin(); rule != Rules.end() && !refusal; ++rule) {
        const auto text = texts.find(rule->Id);
        refusal = TakeOverField(*rule, text != texts.end() ? text->second : std::string(), pending,
                                settings);
    }
    if (!settings.Write()) {
        return NotWritten(Rules.front().Id, target.SettingsFile, settings.Problem());
    }
    target.ProgramDirectory = programDirectory;
    target.WorkDirectory = workDirectory;
    target.EditorName = editorName;
    target.ScanProgramName = scanProgramName;
    return refusal;
}

} // namespace kestra
