#include "operations/compress.h"

#include "operations/archivechoices.h"
#include "operations/commandsession.h"
#include "operations/scratchfolder.h"
#include "operations/selectedarchive.h"
#include "operations/treereport.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <optional>
#include <string>
#include <vector>

namespace kestra {

namespace {

constexpr std::string_view CompressCaption = "Compress";
constexpr std::string_view UncompressCaption = "Uncompress";
// What the scratch folders of archive-to-archive work are called, so that a
// user who finds one left after a crash knows whose it is.
constexpr std::string_view ScratchStem = "QORTEMP";

bool ShowsArchive(const TPaneState& pane) {
    return pane.ArchiveId != TArchiverId::None;
}

// "2 files", and "1 file " with a blank where the s would stand: the
// questions have always been worded so.
std::string FileCount(std::size_t count) {
    return std::to_string(count) + " file" + (count == 1 ? " " : "s");
}

bool Confirmed(const TOperationContext& context, std::string_view caption,
               const std::string& question) {
    return context.Ui.MessageBox(question, caption, TIcon::Question, TButtons::YesNo) == IDYES;
}

// The driver of the archive's kind; an extension no archiver has packs as
// ZIP under that extension.
TCompressionObject& PackerFor(const TOperationContext& context, const std::string& archive) {
    TCompressionObject* object = context.Archivers.ArchiverByName(archive);
    return object != nullptr ? *object : *context.Archivers.ArchiverById(TArchiverId::Zip);
}

// The driver of the source pane's open archive; none, with a beep, for an
// archive no driver takes by its name.
TCompressionObject* Unpacker(const TOperationContext& context) {
    TCompressionObject* object = context.Archivers.ArchiverByName(context.Source.ArchivePath);
    if (object == nullptr) {
        context.Ui.Beep();
    }
    return object;
}

// The archive Compress writes into, after New Archive or the question; none
// when the user cancelled.
std::optional<std::string> TargetArchive(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    const TPaneState& target = context.Target;
    if (!ShowsArchive(target)) {
        const std::optional<std::string> name = AskNewArchiveName(context);
        return name ? std::optional(JoinPath(target.Path, *name)) : std::nullopt;
    }
    const std::string& from = ShowsArchive(source) ? source.ArchivePath : source.Path;
    const std::string question = "OK to compress " + FileCount(source.Selection.size()) +
                                 "\nfrom " + DisplayName(from) + "\nto " +
                                 DisplayName(target.ArchivePath);
    if (!Confirmed(context, CompressCaption, question)) {
        return std::nullopt;
    }
    return target.ArchivePath;
}

// The selected files and folders, named relative to the source folder, in
// which the session runs.
TOperationResult CompressFiles(const TOperationContext& context, const std::string& archive) {
    const TPaneState& source = context.Source;
    TCompressionObject& packer = PackerFor(context, archive);
    return RunCommandSession(context, CompressCaption, source.Path, [&](TCommandScript& script) {
        return AddPart(context, CompressCaption, script,
                       packer.CompressCommand(script, archive,
                                              {IncludeListName(1), &source.Selection}, false));
    });
}

// The selected members extracted into the scratch folder, then moved under
// the same names into the target archive; the folder goes afterwards.
TOperationResult CompressMembers(const TOperationContext& context, const std::string& archive) {
    const TPaneState& source = context.Source;
    TCompressionObject* unpacker = Unpacker(context);
    if (unpacker == nullptr) {
        return TOperationResult::Cancelled();
    }
    std::optional<TScratchFolder> scratch =
        TScratchFolder::Make(context, CompressCaption, ScratchStem);
    if (!scratch) {
        return TOperationResult::Failed("No scratch folder can be made.");
    }
    TCompressionObject& packer = PackerFor(context, archive);
    const TListRequest extracted{IncludeListName(1), &source.Selection};
    const TListRequest packed{IncludeListName(2), &source.Selection};
    const TOperationResult result =
        RunCommandSession(context, CompressCaption, scratch->Path(), [&](TCommandScript& script) {
            TOperationResult unpacking =
                AddPart(context, CompressCaption, script,
                        unpacker->UncompressCommand(script, source.ArchivePath, extracted));
            if (unpacking.Code != TOutcome::Done) {
                return unpacking;
            }
            return AddPart(context, CompressCaption, script,
                           packer.CompressCommand(script, archive, packed, true));
        });
    ReportTreeFailures(context.Ui, CompressCaption, "deleted", scratch->Remove());
    return result;
}

// Every selected file that names an archive, extracted whole; other files
// and folders are passed over.
TOperationResult ExtractArchives(const TOperationContext& context) {
    const std::vector<TSelectedArchive> archives = SelectedArchives(context);
    if (archives.empty()) {
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(
        context, UncompressCaption, context.Target.Path, [&](TCommandScript& script) {
            return AddPartOfEach(
                context, UncompressCaption, script, archives, [&](const TSelectedArchive& archive) {
                    return archive.Object->UncompressCommand(
                        script, JoinPath(context.Source.Path, archive.Name), std::nullopt);
                });
        });
}

} // namespace

TOperationResult Compress(const TOperationContext& context) {
    if (RefuseEmptySelection(context)) {
        return TOperationResult::Cancelled();
    }
    const std::optional<std::string> archive = TargetArchive(context);
    if (!archive) {
        return TOperationResult::Cancelled();
    }
    if (!ShowsArchive(context.Source)) {
        return CompressFiles(context, *archive);
    }
    // Members cannot be moved into the archive they come from.
    if (context.TargetIsSource) {
        return TOperationResult::Cancelled();
    }
    return CompressMembers(context, *archive);
}

TOperationResult ExtractMembers(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    TCompressionObject* object = Unpacker(context);
    if (object == nullptr) {
        return TOperationResult::Cancelled();
    }
    return RunCommandSession(
        context, UncompressCaption, context.Target.Path, [&](TCommandScript& script) {
            return AddPart(
                context, UncompressCaption, script,
                object->UncompressCommand(script, source.ArchivePath,
                                          TListRequest{IncludeListName(1), &source.Selection}));
        });
}

TOperationResult Uncompress(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    if (ShowsArchive(context.Target)) {
        return TOperationResult::Cancelled();
    }
    if (RefuseEmptySelection(context)) {
        return TOperationResult::Cancelled();
    }
    const std::string question = "OK to uncompress " + FileCount(source.Selection.size()) +
                                 "\nto " + DisplayName(context.Target.Path);
    if (!Confirmed(context, UncompressCaption, question)) {
        return TOperationResult::Cancelled();
    }
    return ShowsArchive(source) ? ExtractMembers(context) : ExtractArchives(context);
}

} // namespace kestra
