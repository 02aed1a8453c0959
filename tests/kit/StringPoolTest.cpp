#include "kit/StringPool.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Equal texts share one id and read back as they were, whatever their length and their
// characters; a text that differs in one unit only, anywhere, gets an id of its own.
TEST(StringPool, EqualTextsShareAnIdAndTextsDifferingInOneUnitDoNot)
{
    const QString samples[] = {QStringLiteral("a"), QStringLiteral("é"), QStringLiteral("ÿ"), QStringLiteral("Ω"),
                               QStringLiteral("/home/anna/Bilder/Müll"), QStringLiteral("Ωmega \u4e2d")};
    StringPool pool;
    EXPECT_EQ(pool.intern(QString()), pool.emptyId());
    for (const QString& sample : samples) {
        for (const qsizetype length : {1, 3, 4, 5, 7, 8, 9, 17, 40}) {
            QString text;
            while (text.size() < length)
                text += sample;
            text.truncate(length);
            const StringPool::Id id = pool.intern(text);
            EXPECT_EQ(pool.intern(QString(text)), id) << text.toStdString();
            EXPECT_EQ(pool.text(id), text);
            for (qsizetype at : {qsizetype{0}, length / 2, length - 1}) {
                QString other = text;
                other[at] = QChar(other[at].unicode() ^ 0x80);
                const StringPool::Id otherId = pool.intern(other);
                EXPECT_NE(otherId, id) << other.toStdString();
                EXPECT_EQ(pool.text(otherId), other);
                EXPECT_EQ(pool.intern(other), otherId);
            }
        }
    }
}

// One scratch serves views of many texts: each reads as its own, long after short and short after
// long, and a wide text is read in place.
TEST(StringPool, ViewsThroughOneScratchReadEachTextAsItIs)
{
    const QString texts[] = {QStringLiteral("/home/anna/Bilder/Müll/2024"), QStringLiteral("ÿ"), QString(),
                             QStringLiteral("Ωmega"), QString(300, QChar(u'é')), QStringLiteral("ab")};
    StringPool pool;
    std::vector<StringPool::Id> ids;
    for (const QString& text : texts)
        ids.push_back(pool.intern(text));
    QString scratch;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(pool.view(ids[i], scratch), texts[i]) << i;
    }
}

}  // namespace
