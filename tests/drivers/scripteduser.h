#pragma once

// The user, scripted: dialogs are answered from a queue, and what the
// drivers show (message boxes, check marks) is recorded for the tests to
// look at.

#include "drivers/compressionobject.h"
#include "drivers/userinterface.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestra::test {

struct TShownMessage {
    std::string Text;
    std::string Caption;
    TIcon Icon;
    TButtons Buttons;
};

struct TInputRequest {
    std::string Caption;
    std::string Prompt;
    std::size_t MaxLength;
    bool IsSecret;
};

class TScriptedUser : public TUserInterface, public TMenuBar {
public:
    // Answers of the coming input dialogs, in order; none stands for Cancel.
    std::deque<std::optional<std::string>> InputAnswers;

    std::vector<TShownMessage> Messages;
    std::vector<TInputRequest> InputRequests;
    std::vector<std::pair<int, bool>> CheckMarks;
    int Beeps = 0;

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                   TButtons buttons) override {
        Messages.push_back({std::string(text), std::string(caption), icon, buttons});
        return IDOK;
    }
    void Beep() override { ++Beeps; }
    std::optional<std::string> InputDialog(std::string_view caption, std::string_view prompt,
                                           std::string_view, std::size_t maxLength,
                                           bool isSecret) override {
        InputRequests.push_back({std::string(caption), std::string(prompt), maxLength, isSecret});
        if (InputAnswers.empty()) {
            return std::nullopt;
        }
        auto answer = std::move(InputAnswers.front());
        InputAnswers.pop_front();
        return answer;
    }
    bool OptionDialog(TOptionGroup&) override { return false; }
    void SetWaitCursor(bool) override {}
    void ShowHelp(std::string_view, int) override {}

    void CheckMenuItem(int commandId, bool checked) override {
        CheckMarks.emplace_back(commandId, checked);
    }
    void EnableMenuItem(int, bool) override {}
};

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestra-drivers-XXXXXX");
        Path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string File(const std::string& name) const { return Path + "/" + name; }

    std::string Path;
};

} // namespace kestra::test
