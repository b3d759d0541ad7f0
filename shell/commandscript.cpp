/*
 * Gathers the drivers' parts into one script and renders its text. Passwords are numbered by how
 * many the script already holds, so a part with passwords must be added before the next is built.
 */
#include "shell/commandscript.h"

#include "platform/commandfileformat.h"

#include <algorithm>
#include <cassert>

namespace kestra {

std::string TCommandScript::Text() const {
    std::string text = NoPrompt ? std::string(NoPromptDirective) + "\n" : std::string();
    for (const std::string& line : Lines) {
        text += line;
    }
    return text;
}

const TListFile* TCommandScript::List(const std::string& name) const {
    const auto list = std::find_if(Lists.begin(), Lists.end(),
                                   [&name](const TListFile& file) { return file.Name == name; });
    // Points into Lists, so a later Add can leave it dangling.
    return list != Lists.end() ? &*list : nullptr;
}

// KESTRA_PASSWORD_1 is the script's first password.
std::string TCommandScript::PasswordVariable(const TCommandPart& part) const {
    // With two passwords in the script and one in part, the next is KESTRA_PASSWORD_4; ask before
    // pushing the password it names.
    return "KESTRA_PASSWORD_" + std::to_string(Passwords.size() + part.Passwords.size() + 1);
}

std::string TCommandScript::PasswordReference(const TCommandPart& part) const {
    return "\"$" + PasswordVariable(part) + "\"";
}

void TCommandScript::Add(TCommandPart part) {
    assert(!part.Failed() && "TCommandScript::Add: a failed part has nothing to add");
    std::move(part.Lines.begin(), part.Lines.end(), std::back_inserter(Lines));
    if (part.List) {
        // Lists A, B and a new A become B, A.
        std::erase_if(Lists,
                      [&part](const TListFile& file) { return file.Name == part.List->Name; });
        Lists.push_back(std::move(*part.List));
    }
    std::move(part.Passwords.begin(), part.Passwords.end(), std::back_inserter(Passwords));
}

} // namespace kestra
