#include "app/kestraapp.h"

int main(int argc, char** argv) {
    kestra::TKestraApp app(argc, argv);
    app.InitMainWindow();
    return kestra::TKestraApp::exec();
}
