// Select Wildcards' matching: the rules by their examples, names of many
// dots split at their last one, archive members by their own file names,
// and the five patterns together.

#include "operations/wildcard.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(WildCardMatch, PatternsAgainstNames) {
    const struct {
        const char* Pattern;
        const char* Name;
        bool Match;
    } cases[] = {
        {"", "a.zip", false}, // an empty pattern takes nothing
        {"*.zip", "a.zip", true},
        {"*.zip", "a.arj", false},
        {"*.*", "a.txt", true},
        {"*.*", "readme", false}, // no extension
        {"*", "readme", false},
        {"*", "a.txt", true},       // no dot in the pattern: any extension
        {"*.*", ".profile", false}, // no base
        {"*.*", "archive.", false}, // an empty extension
        {"ab?.*", "ab.x", true},    // "?" takes the end of the base
        {"ab?.*", "abc.x", true},
        {"ab?.*", "a.x", false},
        {"ab?.*", "abcd.x", false},
        {"a*xyz.*", "abc.x", true}, // what follows a star is ignored
        {"ab.*", "abc.x", false},
        {"abc.*", "ab.x", false},
        {"*.zi", "a.zip", false},
        {"*.zi?", "a.zip", true},
        {"*.z*", "a.zip", true},
        {"*.ZIP", "a.zip", false}, // case counts
        {"A*.*", "a.zip", false},
        {"*.zip", "report.2024.zip", true}, // the extension follows the last dot
        {"*.2024", "report.2024.zip", false},
        {"report.*", "report.2024.zip", false},
        {"report.2024.*", "report.2024.zip", true},
        {"report*.zip", "report.2024.zip", true},
        {"*.tar.gz", "a.tar.gz", true},
        {"*.gz", "a.tar.gz", true},
        {"x.*", "x..zip", false}, // the base is "x."
        {"x..*", "x..zip", true},
        // an empty part of the pattern is "*"
        {"abc.", "abc.txt", true},
        {"abc.", "abd.txt", false},
        {"*.", "a.txt", true},
        {".zip", "a.zip", true},
        {".zip", "zip.txt", false},
        {".", "a.txt", true},
        // an archive member: its own file name, not its folders' dots
        {"*.*", "project-1.0/Makefile", false},
        {"*.0", "project-1.0/Makefile", false},
        {"*.c", "project-1.0/src/main.c", true},
        {"main.*", "project-1.0/src/main.c", true},
        {"project-1.*", "project-1.0/src/main.c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " " + c.Name);
        EXPECT_EQ(WildCardMatch(c.Pattern, c.Name), c.Match);
    }
}

// Any of the five takes a name; the fields take patterns of any length.
TEST(WildCardMatch, AnyOfTheFivePatterns) {
    TWildCards wildCards;
    TOptionGroup group = WildCardGroup(wildCards);
    ASSERT_EQ(group.Dialog, TDialogId::WildCard);
    ASSERT_EQ(group.Items.size(), 5u);
    EXPECT_FALSE(wildCards.Match("a.zip"));
    *std::get<TTextOption*>(group.Items[1]) = {"*.zip", WildCardLength};
    const std::string longPattern = std::string(40, 'n') + ".*";
    wildCards.Patterns[4].Text = longPattern;
    EXPECT_TRUE(wildCards.Match("a.zip"));
    EXPECT_TRUE(wildCards.Match(std::string(40, 'n') + ".txt"));
    EXPECT_FALSE(wildCards.Match("a.txt"));
    EXPECT_GE(wildCards.Patterns[0].MaxLength, 255u);
}

} // namespace
} // namespace kestra
