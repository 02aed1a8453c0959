/*
 * Runs the real program as a child process with a folder on its command line and judges the search
 * by its log. The test builds a small tree, waits until the log reports the time taken, checks the
 * figures and then asks the program to end. A data folder of its own keeps the log apart from
 * other runs.
 */
#include "process/z_MainInit_Startup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The run's log lines so far (the temporary log in the data folder).
QString LogText(const QString& dataFolder)
{
    QString text;
    for (const QFileInfo& log : QDir(dataFolder).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(log.filePath());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

}  // namespace

TEST(SearchFromCommandLine, FindsTheGroupsOfTheFolderGivenAndEndsWhenAsked)
{
    QTemporaryDir data;
    QTemporaryDir tree;
    ASSERT_TRUE(data.isValid() && tree.isValid());
    // Six files hold two groups with five duplicates: two texts and three .bin files. c/other.bin
    // has the same ten bytes of length but other content, so a comparison by size alone would
    // count six.
    Write(tree.filePath("a/one.txt"), "the same text");
    Write(tree.filePath("b/one copy.txt"), "the same text");
    Write(tree.filePath("a/x.bin"), "0123456789");
    Write(tree.filePath("b/y.bin"), "0123456789");
    Write(tree.filePath("c/z.bin"), "0123456789");
    Write(tree.filePath("c/other.bin"), "9876543210");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(z_MainInit::DataFolderVariable), data.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZORVEX_PROGRAM), {QStringLiteral("-s34"), tree.path()});
    ASSERT_TRUE(program.waitForStarted());

    // An ASan build needs a while to start.
    const QDeadlineTimer deadline(60000);
    QString log;
    // The lines are in the language of the system; the figures are what counts.
    const auto has = [&](const char* pattern) { return log.contains(QRegularExpression(QString::fromUtf8(pattern))); };
    while (!deadline.hasExpired() && !has("(Zeitaufwand|Time taken): ")) {
        // Waits up to 100 ms while the program runs, which paces the reading of the log.
        program.waitForFinished(100);
        log = LogText(data.path());
    }
    EXPECT_TRUE(log.contains(QStringLiteral(": ") + tree.path() + QStringLiteral("\r\n"))) << log.toStdString();
    EXPECT_TRUE(has(": 6\r\n")) << log.toStdString();
    EXPECT_TRUE(has("(Gruppen|Groups): 2\r\n")) << log.toStdString();
    EXPECT_TRUE(has("(Duplikate|Duplicates): 5 ")) << log.toStdString();

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
    // Ends a program that did not follow the request, so that no child process outlives the test.
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}
