#include "operations/convert.h"

#include "drivers/commandline.h"
#include "operations/archivechoices.h"
#include "operations/commandsession.h"
#include "operations/scratchfolder.h"
#include "operations/selectedarchive.h"
#include "operations/treereport.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <algorithm>

namespace kestra {

namespace {

constexpr std::string_view Caption = "Convert";

struct TTarget {
    TCompressionObject* Object;
    std::string_view Kind; // the table's extension, as the user knows the kind
    std::string Extension; // in small letters, as the new archives are named
};

TTarget TargetOf(const TOperationContext& context, TArchiverId id) {
    const std::string_view kind = KindOf(id).Name;
    return {context.Archivers.ArchiverById(id), kind, SmallLetters(std::string(kind))};
}

// A Convert that would run nothing says why, rather than end without a word.
TOperationResult NothingToConvert(const TOperationContext& context, const TTarget& target,
                                  bool archivesSelected) {
    const std::string text =
        archivesSelected ? "Nothing was converted: every archive selected is of the kind " +
                               std::string(target.Kind) + " already."
                         : std::string("Nothing was converted: no file selected is an archive.");
    context.Ui.MessageBox(text, Caption, TIcon::Information, TButtons::Ok);
    return TOperationResult::Cancelled();
}

// The move flag takes only what the target archiver packed out of the
// scratch folder: what it left (folders, files it refused, all of it when
// the user declined the deletion) would otherwise go into the next archive.
// The folder is emptied, by its full path and without following links,
// before every archive but the first.
std::string EmptyingLine(const std::string& scratch) {
    return FormatCommand("find %s -mindepth 1 -delete\n", {QuoteWord(scratch)});
}

// Each archive is extracted whole into the scratch folder and packed from
// there with the move flag.
TOperationResult Repack(const TOperationContext& context, const TTarget& target,
                        const std::vector<TSelectedArchive>& archives, const std::string& scratch,
                        TCommandScript& script) {
    // Everything the scratch folder holds is packed.
    const TListRequest everyFile{IncludeListName(2), nullptr};
    for (const TSelectedArchive& archive : archives) {
        if (&archive != &archives.front()) {
            script.Lines.push_back(EmptyingLine(scratch));
        }
        const std::string path = JoinPath(context.Source.Path, archive.Name);
        TOperationResult unpacked =
            AddPart(context, Caption, script,
                    archive.Object->UncompressCommand(script, path, std::nullopt));
        if (unpacked.Code != TOutcome::Done) {
            return unpacked;
        }
        TOperationResult packed =
            AddPart(context, Caption, script,
                    target.Object->CompressCommand(script, WithExtension(path, target.Extension),
                                                   everyFile, true));
        if (packed.Code != TOutcome::Done) {
            return packed;
        }
    }
    return TOperationResult::Done();
}

} // namespace

std::string WithExtension(const std::string& path, std::string_view extension) {
    const std::size_t nameStart = path.rfind('/') + 1; // npos + 1 is 0
    const std::size_t dot = path.rfind('.');
    const std::size_t stemEnd = dot != std::string::npos && dot >= nameStart ? dot : path.size();
    return path.substr(0, stemEnd) + "." + std::string(extension);
}

TOperationResult Convert(const TOperationContext& context) {
    if (context.Source.ArchiveId != TArchiverId::None) {
        return TOperationResult::Cancelled();
    }
    const std::optional<TArchiverId> targetId = AskConvertTarget(context);
    if (!targetId) {
        return TOperationResult::Cancelled();
    }
    if (RefuseEmptySelection(context)) {
        return TOperationResult::Cancelled();
    }
    const TTarget target = TargetOf(context, *targetId);
    std::vector<TSelectedArchive> archives = SelectedArchives(context, TFolderEntries::Take);
    const bool archivesSelected = !archives.empty();
    std::erase_if(archives,
                  [&](const TSelectedArchive& archive) { return archive.Object == target.Object; });
    if (archives.empty()) {
        return NothingToConvert(context, target, archivesSelected);
    }
    std::optional<TScratchFolder> scratch = TScratchFolder::Make(context, Caption, "QORTMP");
    if (!scratch) {
        return TOperationResult::Failed("No scratch folder could be made.");
    }
    TOperationResult result =
        RunCommandSession(context, Caption, scratch->Path(), [&](TCommandScript& script) {
            return Repack(context, target, archives, scratch->Path(), script);
        });
    ReportTreeFailures(context.Ui, Caption, "deleted", scratch->Remove());
    return result;
}

} // namespace kestra
