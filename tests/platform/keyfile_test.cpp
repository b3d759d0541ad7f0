/*
 * Parses key file text, rewrites single values in it, and turns Exec values into words. Two of the
 * tests are round trips: what WithValue writes must be read back by Value, and what QuoteExecWord
 * quotes must be split back by ExecCommand, so a change to one side needs its match on the other.
 * The remaining tests pin exact results through tables.
 */
#include "platform/execline.h"
#include "platform/keyfile.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

// --- Reading groups and keys ------------------------------------------------

// One file with every kind of line the parser must tell apart, CR LF and LF
// mixed as files edited on two systems have them.
const TKeyFile Entry("# Comment=not a key\r\n"
                     "Before=any group\n"
                     "[Desktop Entry]\r\n"
                     "  # indented=comment\n"
                     "Name=Kestra Shell\r\n"
                     "name=lower case is another key\n"
                     "Name[de]=Kestra-Schale\n"
                     "  Exec  =  vantor  \n"
                     "Exec=second is ignored\n"
                     "Escapes=\\sa\\tb\\nc\\rd\\\\e\\$f\\\n"
                     "Empty=\n"
                     "NoEquals\n"
                     "\n"
                     "[Desktop Action other\n"
                     "Name=under a broken header\n"
                     "[Desktop Action other]\n"
                     "Name=Other");

// A key that is present but empty gives "", while a missing key gives nullopt.
struct TValueCase {
    const char* Group;
    const char* Key;
    std::optional<std::string> Value;
};

TEST(KeyFileValue, GroupsKeysCommentsAndEscapes) {
    const TValueCase cases[] = {
        {"Desktop Entry", "Name", "Kestra Shell"},
        {"Desktop Entry", "name", "lower case is another key"},
        {"Desktop Entry", "NAME", std::nullopt},
        {"Desktop Entry", "Name[de]", "Kestra-Schale"},
        {"Desktop Entry", "Exec", "vantor"},
        {"Desktop Entry", "Escapes", " a\tb\nc\rd\\e\\$f\\"},
        {"Desktop Entry", "Empty", ""},
        {"Desktop Entry", "NoEquals", std::nullopt},
        {"Desktop Entry", "# Comment", std::nullopt},
        {"Desktop Entry", "# indented", std::nullopt},
        {"Desktop Entry", "Before", std::nullopt},
        {"", "Before", std::nullopt},
        {"Desktop Action other", "Name", "Other"},
        {"Missing", "Name", std::nullopt},
    };
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.Group) + " / " + c.Key);
        EXPECT_EQ(Entry.Value(c.Group, c.Key), c.Value);
    }
}

// --- Rewriting one value -----------------------------------------------------

TEST(KeyFileWithValue, ChangesOneLineAndKeepsEveryOtherByteForByte) {
    const std::string before = "# shipped\r\n"
                               "[Desktop Entry]\r\n"
                               "Exec = old\r\n"
                               "Exec=second\r\n"
                               "[Other]\n"
                               "Exec=not this one\n"
                               "Name=no line end";
    std::string expected = before;
    // Only the three bytes of "old" differ, so the blanks around "=" and the mixed line ends must
    // survive. The new value's outer blanks become \s, since plain ones would be trimmed on
    // reading, and its tab becomes \t.
    expected.replace(expected.find("old"), 3, "\\snew\\tvalue\\s");
    EXPECT_EQ(TKeyFile(before).WithValue("Desktop Entry", "Exec", " new\tvalue "), expected);
    // A missing key is not added; the caller gets nullopt instead of a changed text.
    EXPECT_EQ(TKeyFile(before).WithValue("Desktop Entry", "Missing", "x"), std::nullopt);
}

// Whatever a value holds, it reads back as it was written.
TEST(KeyFileWithValue, EveryValueReadsBackAsWritten) {
    // "\\s literally" is the telling case: unless its backslash is doubled on writing, it reads
    // back as a blank.
    for (const std::string value : {"plain", " outer blanks ", "in ner", "tab\there", "line\nfeed",
                                    "cr\rhere", "back\\slash", "\\s literally", "", " "}) {
        SCOPED_TRACE(value);
        const auto file = TKeyFile("[G]\nKey=x\n").WithValue("G", "Key", value);
        ASSERT_TRUE(file);
        EXPECT_EQ(TKeyFile(*file).Value("G", "Key"), value);
    }
}

// --- Exec values ---------------------------------------------------------------

TEST(ExecQuoting, EveryWordReadsBackAsWritten) {
    const std::string words[] = {"plain-dir_1.0/vantor", "my kestra", "a$b",   "say \"hi\"",
                                 "back\\slash",          "50%",       "%f",    "tab\there",
                                 "semi;colon",           "",          "`cmd`", "it's"};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        // Writing the word twice shows that its quoting ends where it should. The empty word must
        // come back as two empty words, not vanish between the blanks.
        const std::string exec = QuoteExecWord(word) + " " + QuoteExecWord(word);
        // These values would turn up in Argv if a "%f" in a word were taken for a field code
        // instead of plain text.
        const auto command = ExecCommand(exec, {"FILE", "NAME", "PATH"});
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Argv, (std::vector<std::string>{word, word}));
        EXPECT_FALSE(command->NamesFile);
    }
}

struct TExecCase {
    const char* Exec;
    std::optional<std::vector<std::string>> Argv;
    // True when a code put the file into the words. ExecCommand does not add the file itself
    // otherwise, so the quoted "/opt/my viewer/run" stays a single word.
    bool NamesFile;
};

TEST(ExecCommandOf, WordsQuotesAndFieldCodes) {
    using TArgv = std::vector<std::string>;
    // The codes %i and %d leave no word behind, and "%%" gives one percent sign. A value made of
    // "%i" alone therefore has no words left and yields no command, like the empty one.
    const TExecCase cases[] = {
        {"viewer %f", TArgv{"viewer", "/t/a b"}, true},
        {"viewer\t--open=%u  --quiet", TArgv{"viewer", "--open=/t/a b", "--quiet"}, true},
        {"viewer %i %c %k 100%% %d", TArgv{"viewer", "Viewer", "/v.desktop", "100%"}, false},
        {"\"/opt/my viewer/run\"", TArgv{"/opt/my viewer/run"}, false},
        {"\"unclosed %f", std::nullopt, false},
        {"%i", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const TExecCase& c : cases) {
        SCOPED_TRACE(c.Exec);
        const auto command = ExecCommand(c.Exec, {"/t/a b", "Viewer", "/v.desktop"});
        // Both sides must agree on having a result before either is dereferenced; where there is
        // none, NamesFile is not looked at.
        ASSERT_EQ(command.has_value(), c.Argv.has_value());
        if (command) {
            EXPECT_EQ(command->Argv, *c.Argv);
            EXPECT_EQ(command->NamesFile, c.NamesFile);
        }
    }
}

} // namespace
} // namespace kestra
