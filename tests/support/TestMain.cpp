#include <QApplication>
#include <gtest/gtest.h>

// Memory that the system's libraries never give back: the gesture recognisers QScroller keeps once a
// view has grabbed a gesture (QPdfView does), the PDF library's document loader, and the sound
// server's and GLib's state under Qt's media player. Read by the leak checker of a sanitizer build;
// the program's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QScroller::grabGesture\n"
           "leak:libQt6Pdf.so\n"
           "leak:libpulse.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgstreamer-1.0.so\n";
}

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
