#include "core/DiskName.h"
#include "platform/DetachedProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray WaitForContent(const QString& path)
{
    QFile file(path);
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
        // The program writes a temporary file and renames it into place, so what shows is whole.
        if (file.exists() && file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return "(nothing written)";
}

}  // namespace

// The program gets every argument as the bytes the name holds, a name that is no UTF-8 included, and
// a bare name is found on PATH.
TEST(DetachedProgram, ArgumentsArriveAsTheirBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString out = folder.filePath(u"out"_qs);
    const QByteArray arguments[] = {"caf\xe9 M\xfcller.txt", "M\xc3\xbcller \"a b\" $x;", ""};
    for (const QByteArray& argument : arguments) {
        QFile::remove(out);
        const std::string bytes = argument.toStdString();
        ASSERT_TRUE(StartDetachedProgram(u"sh"_qs, {u"-c"_qs, u"printf '[%s]' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\""_qs,
                                                    u"sh"_qs, DiskName::toText(bytes), out}));
        EXPECT_EQ(WaitForContent(out), "[" + argument + "]");
    }
}

TEST(DetachedProgram, AProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(StartDetachedProgram(u"no-such-program-of-ours"_qs, {}));
    EXPECT_FALSE(StartDetachedProgram(u"/nonexistent/program"_qs, {u"a"_qs}));
    EXPECT_FALSE(StartDetachedProgram(u"/dev/null"_qs, {}));
}
