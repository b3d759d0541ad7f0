#pragma once

// The commands that hand the caret line's file to an archiver in a shell
// session started in the pane's folder: UUEncode and UUDecode by the UUE
// driver, whatever the file; Fix, Test, Comment and Self Extracting by the
// driver of the file's archive type. What the archiver says is read in the
// session window; the commands report nothing of their own.

#include "operations/operation.h"

namespace kestra {

TOperationResult UuEncode(const TOperationContext& context);
TOperationResult UuDecode(const TOperationContext& context);
TOperationResult FixArchive(const TOperationContext& context);
// Test changes nothing, so it asks for no refresh.
TOperationResult TestArchive(const TOperationContext& context);
TOperationResult CommentArchive(const TOperationContext& context);
TOperationResult SelfExtract(const TOperationContext& context);

} // namespace kestra
