/*
 * Checks the chain that picks a preview for a file: a list of extensions becomes a string with
 * slashes, a path becomes a key with slashes, and kindOf looks the key up in the strings of the
 * four views. The order in which the views are asked matters where two lists share an extension. A
 * file that fits no list gets PreviewNone.
 */
#include "preview/PreviewExtensions.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The default lists as the result window turns them into its extension strings.
PreviewExtensionStrings Defaults()
{
    // The second argument is the number of entries left out at the front of the list, as if they
    // were unchecked; mid(0) keeps the whole list.
    const auto checked = [](PreviewKind kind, int unchecked) {
        QStringList entries = PreviewDefaultExtensions(kind);
        return PreviewExtensionString(entries.mid(unchecked));
    };
    PreviewExtensionStrings strings;
    strings.Text = checked(PreviewText, 0);
    strings.Browser = checked(PreviewBrowser, 0);
    // The first two picture entries are left out, so the picture string is shorter than the
    // default list.
    strings.Picture = checked(PreviewPicture, 2);
    strings.Media = checked(PreviewMedia, 0);
    return strings;
}

TEST(PreviewExtensionsTest, DefaultListsHaveTheirSizesAndShareOnlyGifAndPng)
{
    EXPECT_EQ(PreviewDefaultExtensions(PreviewText).size(), 22);
    EXPECT_EQ(PreviewDefaultExtensions(PreviewBrowser).size(), 12);
    EXPECT_EQ(PreviewDefaultExtensions(PreviewPicture).size(), 15);
    EXPECT_EQ(PreviewDefaultExtensions(PreviewMedia).size(), 23);
    EXPECT_TRUE(PreviewDefaultExtensions(PreviewNone).isEmpty());
    // Collected in the order of the picture list, so the expectation below fixes the order of the
    // two names too.
    QStringList shared;
    for (const QString& picture : PreviewDefaultExtensions(PreviewPicture))
        if (PreviewDefaultExtensions(PreviewBrowser).contains(picture))
            shared << picture;
    EXPECT_EQ(shared, (QStringList{"gif", "png"}));
}

TEST(PreviewExtensionsTest, ExtensionStringIsLowerCasedBetweenSlashes)
{
    // An empty list gives a single slash and not an empty string. The key of a file without
    // extension, "//", therefore has nothing to match in it.
    EXPECT_EQ(PreviewExtensionString({}), "/");
    EXPECT_EQ(PreviewExtensionString({"TXT", "Log", "rtf"}), "/txt/log/rtf/");
}

TEST(PreviewExtensionsTest, KindOfAFileByItsExtensionKey)
{
    const PreviewExtensionStrings strings = Defaults();
    struct Case {
        const char* path;
        const char* key;
        PreviewKind kind;
    };
    // Only the part after the last dot of the file name counts: "archive.tar.gz" gives "/gz/", and
    // the dot in "/data.d/README" is ignored.
    const Case cases[] = {
        {"/data/a.gif", "/gif/", PreviewBrowser},  // the browser list comes first and holds gif checked
        {"/data/A.PNG", "/png/", PreviewBrowser},
        {"/data/Readme.TXT", "/txt/", PreviewText},
        {"/data/letter.rtf", "/rtf/", PreviewText},
        {"/data/photo.JPEG", "/jpeg/", PreviewPicture},
        {"/data/icon.ICO", "/ico/", PreviewPicture},
        {"/data/song.mp3", "/mp3/", PreviewMedia},
        {"/data/page.html", "/html/", PreviewBrowser},
        {"/data/README", "//", PreviewNone},           // no extension
        {"/data.d/README", "//", PreviewNone},         // a dot in the folder is no extension
        {"/data/archive.tar.gz", "/gz/", PreviewNone},  // unknown
        {"/data/tx", "//", PreviewNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString key = PreviewExtensionKey(QString::fromUtf8(c.path));
        EXPECT_EQ(key, QString::fromUtf8(c.key));
        EXPECT_EQ(strings.kindOf(key), c.kind);
    }
}

TEST(PreviewExtensionsTest, EmptyListsChooseNoView)
{
    // Strings that were never filled must be usable as they are, also for the key "//".
    const PreviewExtensionStrings none;
    for (const char* key : {"//", "/txt/", "/gif/"})
        EXPECT_EQ(none.kindOf(QString::fromLatin1(key)), PreviewNone) << key;
}

TEST(PreviewExtensionsTest, AWholeEntryMatchesNeverAPartOfOne)
{
    // "htm" is the beginning and "tml" the end of "html", so a plain search for the letters would
    // find both. The slashes on either side of key and entry rule that out: "/htm/" does not occur
    // in "/html/".
    PreviewExtensionStrings strings;
    strings.Text = PreviewExtensionString({"html"});
    EXPECT_EQ(strings.kindOf(PreviewExtensionKey(QStringLiteral("a.htm"))), PreviewNone);
    EXPECT_EQ(strings.kindOf(PreviewExtensionKey(QStringLiteral("a.tml"))), PreviewNone);
    EXPECT_EQ(strings.kindOf(PreviewExtensionKey(QStringLiteral("a.html"))), PreviewText);
}

}  // namespace
