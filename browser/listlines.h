#pragma once

// The lines of a pane's file list, in the classic columns: name, size or
// <DIR>, and the date as month/day/year with a two-digit year. Each line also
// carries the exact name it stands for; its text shows the name with control
// characters replaced.

#include "drivers/compressionobject.h"
#include "platform/files.h"
#include "shell/selection.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The order of a file list: without regard to case, the backslash of a
// directory line before everything, then blanks and other punctuation,
// digits, letters, and last the bytes of non-ASCII characters. Texts that
// differ only in case keep a fixed order between them.
bool ListsBefore(std::string_view a, std::string_view b);

// "\name          <DIR> mm/dd/yy"
TListLine DirectoryLine(const TFileInfo& entry);

// "name            size mm/dd/yy"
TListLine FileLine(const TFileInfo& entry);

// The line that leaves the folder, dated with the parent's time when known.
TListLine ParentLine(std::optional<std::time_t> modified);

// The first line of an open archive; entering it closes the archive.
TListLine CloseArchiveLine();

// The lines of a file list, packed: a folder or an archive may give a
// million lines, so their texts and names are kept end to end in one buffer
// beside a small record per line, instead of two strings of their own per
// line. A name that is its line's text, as an archive member's mostly is,
// is kept once. Lines are read back as views, valid until the next change.
class TListLines {
public:
    void Append(std::string_view text, std::string_view name, std::uint64_t size, bool isDirectory);
    void Append(const TListLine& line) {
        Append(line.Text, line.Name, line.Size, line.IsDirectory);
    }
    void Append(const TArchiveMember& member) {
        Append(member.ShownName, member.Name, member.Size, false);
    }
    void Reserve(std::size_t count) { Records.reserve(count); }

    int Count() const { return static_cast<int>(Records.size()); }
    std::string_view Text(int row) const;
    std::string_view Name(int row) const;
    std::uint64_t Size(int row) const { return Record(row).Size; }
    bool IsDirectory(int row) const { return Record(row).IsDirectory; }
    // Whether row is the parent line or an archive's close line (LeavesList).
    bool Leaves(int row) const { return IsDirectory(row) && Name(row) == ParentName; }
    // The first row named name; -1 when none is.
    int Find(std::string_view name) const;
    // The line at row as the selection buffer keeps it: a copy of its own.
    TListLine Line(int row) const;

    // Puts the lines in the order of a file list, by text.
    void Sort();
    // Gives back what growing the lines left unused.
    void ShrinkToFit();

private:
    // The name length of a line whose name is its text. No name comes near
    // it: Linux names have at most 255 bytes, archive names 64 KiB.
    static constexpr std::uint32_t NameIsText = UINT32_MAX;

    struct TRecord {
        std::uint64_t Size = 0;
        std::uint64_t Start = 0; // of the text in Bytes; a name of its own follows it
        std::uint32_t TextLength : 31 = 0;
        std::uint32_t IsDirectory : 1 = 0;
        std::uint32_t NameLength = NameIsText;
    };

    const TRecord& Record(int row) const { return Records[static_cast<std::size_t>(row)]; }
    std::string_view TextOf(const TRecord& record) const;

    std::string Bytes;
    std::vector<TRecord> Records;
};

// Where the caret goes when a list is filled again.
struct TCaretPlace {
    // The line of this name, when the new lines hold one.
    std::string Name;
    // Else the line the caret was on, found by its name, or when it is gone
    // its nearest neighbour that is left: the first below it, else the
    // nearest above. When false, or when there is none, the first line.
    bool Stay = true;
};

// The caret's row in after, which replaces before whose caret was on row
// caret (-1 for none); -1 when after is empty.
int CaretRowAfter(const TListLines& before, int caret, const TListLines& after,
                  const TCaretPlace& place);

} // namespace kestra
