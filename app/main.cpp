#include "app/kestraapp.h"
#include "app/listcommand.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        if (argc != 3) {
            std::fputs("usage: kestra --list ARCHIVE\n", stderr);
            return 2;
        }
        return kestra::ListArchive(argv[2]);
    }
    kestra::TKestraApp app(argc, argv);
    app.InitMainWindow();
    return kestra::TKestraApp::exec();
}
