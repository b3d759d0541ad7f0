#include <QCoreApplication>
#include <gtest/gtest.h>

// The session waits in a nested event loop, which needs an application
// object; nothing else here needs one.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
