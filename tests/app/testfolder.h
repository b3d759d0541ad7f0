#pragma once

// A fresh folder for one test, removed afterwards.

#include <QTemporaryDir>

#include <string>

namespace kestra::test {

class TTestFolder {
public:
    std::string Path() const { return Folder.path().toStdString(); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }

private:
    QTemporaryDir Folder;
};

} // namespace kestra::test
