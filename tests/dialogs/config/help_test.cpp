// Help: every Help button opens the page of its dialog in Kestra's help
// window, the Help menu opens the index and the page on using help, and the
// pages beside the program link up.

#include "dialogrun.h"
#include "dialogtable.h"
#include "support/scripteddialog.h"
#include "support/tempfolder.h"

#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/qtuserinterface.h"
#include "operations/commandids.h"
#include "platform/files.h"
#include "platform/profile.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace kestra::test {
namespace {

const std::string ProgramFolder = KESTRA_PROGRAM_DIR;
// Built from ProgramFolder, so it has to stay below it: constants of one file are initialised in
// the order they stand.
const std::string HelpFolder = ProgramFolder + "/help";

// Context is the number the page's file is named after, and Caption is what the page's title has
// to begin with.
struct TDialogHelp {
    std::string Caption;
    int Context;
};

// The configuration dialogs with a Help button.
const std::vector<TDialogHelp> ConfigurationDialogs = {
    {"Path Setup Configuration", 512},
    {"Shell Configuration", 4096},
    {"Convert Archive Files", 256},
};

// Works on a copy, so the shared list of configuration dialogs keeps its three entries and their
// order.
std::vector<TDialogHelp> EveryDialogWithHelp() {
    std::vector<TDialogHelp> dialogs = ConfigurationDialogs;
    for (const TDialogRow& row : DialogTable()) {
        dialogs.push_back({row.Caption, row.HelpContext});
    }
    return dialogs;
}

// Context 512 gives "512.html".
std::string PageOf(int context) {
    return std::to_string(context) + ".html";
}

// The page the help window shows, or none when it is not open.
std::optional<std::string> ShownPage() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // topLevelWidgets() also lists hidden windows, so a help window that was closed but still
        // exists must not count.
        if (auto* help = qobject_cast<THelpWindow*>(widget); help && help->isVisible()) {
            return QFileInfo(help->source().toLocalFile()).fileName().toStdString();
        }
    }
    return std::nullopt;
}

// Collects the first bracketed group of each match, not the whole match, so a pattern needs one
// group. No match gives an empty list.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern);
         m != std::sregex_iterator(); ++m) {
        found.push_back((*m)[1]);
    }
    return found;
}

// A page that cannot be read counts as empty text; it then has no title and no links, and the
// checks on those fail.
std::string Page(const std::string& name) {
    return ReadWholeFile(HelpFolder + "/" + name).value_or("");
}

std::vector<std::string> LinksOf(const std::string& name) {
    // The backslash before the last quote keeps the raw string from ending at the bracket and
    // quote; the regex reads it as a plain quote.
    return Matches(Page(name), std::regex(R"(href="([^"]*)\")"));
}

TEST(HelpPages, EachDialogsPageIsAboutThatDialog) {
    for (const TDialogHelp& dialog : EveryDialogWithHelp()) {
        SCOPED_TRACE(dialog.Caption);
        const std::vector<std::string> title =
            Matches(Page(PageOf(dialog.Context)), std::regex("<title>([^<]*)</title>"));
        // ASSERT, because title[0] is read next. It ends the whole test at the first page that
        // fails.
        ASSERT_EQ(title.size(), 1u) << PageOf(dialog.Context) << " is missing or has no title";
        EXPECT_TRUE(title[0].starts_with(dialog.Caption)) << title[0];
    }
}

TEST(HelpPages, TheIndexLinksEveryPageAndEveryLinkLeadsToOne) {
    std::set<std::string> pages;
    // Everything directly in the folder counts as a page, so a file of another kind put there must
    // be linked from the index too.
    for (const auto& entry : std::filesystem::directory_iterator(HelpFolder)) {
        pages.insert(entry.path().filename().string());
    }
    for (const TDialogHelp& dialog : EveryDialogWithHelp()) {
        EXPECT_TRUE(pages.contains(PageOf(dialog.Context))) << dialog.Caption;
    }
    const std::vector<std::string> links = LinksOf("index.html");
    std::set<std::string> linked(links.begin(), links.end());
    // The index need not link to itself, but it is in the folder and so in pages.
    linked.insert("index.html");
    // Equal sets check both ways: no page without a link and no link without a page.
    EXPECT_EQ(linked, pages);
    for (const std::string& page : pages) {
        const std::vector<std::string> pageLinks = LinksOf(page);
        for (const std::string& link : pageLinks) {
            // The whole href is compared with the file names, so a link with an anchor or an
            // outside address fails here.
            EXPECT_TRUE(pages.contains(link)) << page << " links to " << link;
        }
        if (page != "index.html") {
            EXPECT_NE(std::find(pageLinks.begin(), pageLinks.end(), "index.html"), pageLinks.end())
                << page << " does not lead back to the index";
        }
    }
}

TEST(HelpButtons, EachOptionDialogOpensItsPageAndStaysOpen) {
    for (const TDialogRow& row : DialogTable()) {
        SCOPED_TRACE(std::string(DialogName(row.Id)));
        TQtUserInterface ui(nullptr, ProgramFolder);
        TTestGroup group(row.Id, row.Flags(), row.TextFields(false));
        std::optional<std::string> page;
        const TDialogRun run = RunDialog(ui, group.Group, [&](QDialog& dialog) {
            Click(dialog, 998);
            // Asked while the option dialog is still up. If the script never runs, page stays
            // empty and the comparison below fails.
            page = ShownPage();
        });
        EXPECT_TRUE(run.StayedOpen);
        EXPECT_EQ(page, PageOf(row.HelpContext));
    }
}

class HelpFromTheMainWindow : public testing::Test {
protected:
    HelpFromTheMainWindow() {
        // Window is already constructed when this body runs; the version has to be in the settings
        // file before SetupWindow.
        WritePrivateProfileString("Kestra", "Version", "2.0", Ini);
        Window.SetupWindow();
    }

    // The order matters: Ini needs Folder, and Window needs both. Window is also destroyed before
    // the folder it uses.
    TTempFolder Folder;
    std::string Ini = Folder.File("kestra.ini");
    TMainWindow Window{TStartup{Ini, ProgramFolder, Folder.Path}, QStringLiteral("Kestra 2.0")};
};

TEST_F(HelpFromTheMainWindow, HelpMenuOpensTheIndexAndUsingHelp) {
    Window.Command(CM_HELP_INDEX);
    EXPECT_EQ(ShownPage(), "index.html");
    Window.Command(CM_HELP_USING);
    EXPECT_EQ(ShownPage(), "usinghelp.html");
}

TEST_F(HelpFromTheMainWindow, EachConfigurationDialogOpensItsPageAndStaysOpen) {
    // In the order of ConfigurationDialogs, since the loop pairs the two lists by index. A new
    // entry belongs in both at the same place.
    const std::vector<std::function<void()>> open = {
        [&] { Window.Command(CM_PATH_SETUP); },
        [&] { Window.Command(CM_SHELL_CONFIGURATION); },
        [&] { AskConvertTarget(Window.OperationContext(*Window.ActivePane())); },
    };
    for (std::size_t i = 0; i < open.size(); ++i) {
        const TDialogHelp& dialog = ConfigurationDialogs.at(i);
        SCOPED_TRACE(dialog.Caption);
        std::optional<std::string> page;
        const TScriptedRun run = WhileDialogRuns(open[i], [&](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle().toStdString(), dialog.Caption);
            Click(shown, 998);
            page = ShownPage();
        });
        // The script presses only Help, so the dialog must still be up when it ends;
        // WhileDialogRuns then rejects it, which lets open[i] return.
        EXPECT_TRUE(run.StayedOpen);
        EXPECT_EQ(page, PageOf(dialog.Context));
    }
}

} // namespace
} // namespace kestra::test
