/*
 * Converts sample file names from disk bytes to QString and back, and checks that nothing is lost
 * on the way. A byte that is not part of valid UTF-8 is kept as one lone low surrogate, 0xDC00
 * plus the byte, so 0xFC becomes U+DCFC. The other tests rest on that mapping: display, the search
 * for kept bytes and file URLs each meet names holding such units.
 */
#include "tests/support/QStringPrinter.h"

#include "core/DiskName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    QString text;
};

TEST(DiskName, EveryNameComesBackByteForByte)
{
    // The encoded surrogate would decode to U+DC80, the very unit that stands for a lone byte
    // 0x80. Its three bytes are therefore kept singly; decoded as one unit, they would come back
    // as 0x80 alone.
    const NameCase cases[] = {
        {"ASCII", "plain.txt", u"plain.txt"_qs},
        {"UTF-8", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80", u"Müller € 😀"_qs},
        {"a Latin-1 byte", "M\xfcller", u"M\xdcfcller"_qs},
        {"a lone continuation byte", "a\x80z", u"a\xdc80z"_qs},
        {"a cut sequence", "\xe2\x82", u"\xdce2\xdc82"_qs},
        {"an overlong slash", "\xc0\xaf", u"\xdcc0\xdcaf"_qs},
        {"an encoded surrogate", "\xed\xb2\x80", u"\xdced\xdcb2\xdc80"_qs},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"_qs},
        {"valid next to invalid", "\xc3\xa4\xff\xc3\xa4", u"ä\xdcffä"_qs},
        {"a byte after a long ASCII run", "a longer plain name\xff.txt", u"a longer plain name\xdcff.txt"_qs},
        {"a sequence across eight bytes", "1234567\xc3\xa4 and 12345678\xe2\x82", u"1234567ä and 12345678\xdce2\xdc82"_qs},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(DiskName::toText(c.bytes), c.text) << c.what;
        EXPECT_EQ(DiskName::toBytes(DiskName::toText(c.bytes)), c.bytes) << c.what;
        EXPECT_EQ(DiskName::toByteArray(DiskName::toText(c.bytes)).toStdString(), c.bytes) << c.what;
    }
}

TEST(DiskName, KeptBytesShowAsTheReplacementMark)
{
    EXPECT_EQ(DiskName::forDisplay(DiskName::toText("M\xfcller \xc3\xa4")), u"M\ufffdller ä"_qs);
}

// Long names are scanned in blocks: a kept byte counts wherever it lies, its neighbours never do.
TEST(DiskName, KeptBytesAreFoundAnywhereInALongName)
{
    // Both ends of the kept range, 0xDC80 and 0xDCFF, and the units just outside it. U+FFFD, the
    // mark that forDisplay puts in, does not count as a kept byte.
    const struct {
        char16_t unit;
        bool kept;
    } cases[] = {{0xDC80, true}, {0xDCFF, true}, {0xDC7F, false}, {0xDD00, false}, {0xFFFD, false}, {u'a', false}};
    for (const auto& c : cases) {
        for (const qsizetype length : {1, 7, 8, 9, 16, 17, 33}) {
            for (qsizetype at = 0; at < length; ++at) {
                QString name(length, u'n');
                name[at] = QChar(c.unit);
                EXPECT_EQ(DiskName::hasKeptBytes(name), c.kept) << std::hex << int{c.unit} << std::dec << " at " << at
                                                                << " of " << length;
            }
        }
    }
}


// The URL carries the name's own bytes, so a desktop program handed it opens this file, and reading
// it back gives the same text.
TEST(DiskName, FileUrlsCarryTheNamesBytes)
{
    // The valid ü gives both its UTF-8 bytes, %C3%BC, the lone 0xE9 just %E9. Percent, # and ?
    // have to be escaped too, or they would read as an escape, a fragment and a query.
    const struct {
        std::string bytes;
        QByteArray url;
    } cases[] = {
        {"/tmp/caf\xe9.txt", "file:///tmp/caf%E9.txt"},
        {"/tmp/M\xc3\xbcller 50%#?.txt", "file:///tmp/M%C3%BCller%2050%25%23%3F.txt"},
        {"/tmp/a\xff/b\x80", "file:///tmp/a%FF/b%80"},
    };
    for (const auto& c : cases) {
        const QString path = DiskName::toText(c.bytes);
        const QUrl url = DiskName::toFileUrl(path);
        EXPECT_EQ(url.toEncoded(), c.url);
        EXPECT_TRUE(url.isLocalFile()) << c.url.constData();
        EXPECT_EQ(DiskName::fromFileUrl(url), path) << c.url.constData();
        EXPECT_EQ(DiskName::fromFileUrl(QUrl::fromEncoded(url.toEncoded())), path) << c.url.constData();
    }
}

}  // namespace
