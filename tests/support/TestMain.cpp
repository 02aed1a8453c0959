#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every suite, on the offscreen platform unless the caller chose another,
// so widget tests need no display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
