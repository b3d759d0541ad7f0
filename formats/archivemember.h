#pragma once

// What the panes list of an archive: its members as a directory reader
// gives them.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// One member of an archive as its directory reader lists it. Read from a
// TArchiveMembers, the names are views into the list's bytes: they stay
// valid until the list is next changed.
struct TArchiveMember {
    std::string_view Name;      // exactly as stored: what include lists and command lines get
    std::string_view ShownName; // decoded for display (UTF-8), control characters replaced
    std::uint64_t Size = 0;     // uncompressed
};

// The members of an archive in stored order. An archive may hold a million
// members: their names are kept end to end in one buffer beside a small
// record per member, instead of two strings of their own per member. A
// shown name that is the stored one, as almost every name is, is kept once.
class TArchiveMembers {
public:
    class TIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TArchiveMember;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TArchiveMember;

        TIterator(const TArchiveMembers& members, std::size_t index)
            : Members(&members), Index(index) {}
        TArchiveMember operator*() const { return (*Members)[Index]; }
        TIterator& operator++() {
            ++Index;
            return *this;
        }
        TIterator operator++(int) {
            TIterator before = *this;
            ++Index;
            return before;
        }
        bool operator==(const TIterator& other) const { return Index == other.Index; }

    private:
        const TArchiveMembers* Members;
        std::size_t Index;
    };

    TArchiveMembers() = default;
    TArchiveMembers(std::initializer_list<TArchiveMember> members) {
        for (const TArchiveMember& member : members) {
            push_back(member);
        }
    }

    // Copies the member's names: they may point anywhere, into this list too.
    void push_back(const TArchiveMember& member);

    std::size_t size() const { return Records.size(); }
    bool empty() const { return Records.empty(); }
    TArchiveMember operator[](std::size_t index) const;
    TIterator begin() const { return {*this, 0}; }
    TIterator end() const { return {*this, size()}; }

    void SetSize(std::size_t index, std::uint64_t size) { Records[index].Size = size; }
    void reserve(std::size_t count) { Records.reserve(count); }
    void clear();
    // Gives back what growing the list left unused.
    void ShrinkToFit();

private:
    // The shown length that marks a shown name which is the stored one. No
    // name comes near it: every format stores a name's length in 16 bits, or
    // the name inside a header measured so.
    static constexpr std::uint32_t ShownIsName = UINT32_MAX;

    bool Views(std::string_view text) const;

    struct TRecord {
        std::uint64_t Size = 0;
        std::uint64_t Start = 0; // of the name in Bytes; a shown name of its own follows it
        std::uint32_t NameLength = 0;
        std::uint32_t ShownLength = ShownIsName;
    };

    std::string Bytes;
    std::vector<TRecord> Records;
};

// What a directory reader fills.
struct TArchiveDirectory {
    TArchiveMembers Members;
};

} // namespace kestra
