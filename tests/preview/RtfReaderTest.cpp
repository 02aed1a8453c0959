/*
 * Feeds RTF source, well formed and damaged, to ReadRtf and checks the QTextDocument that comes
 * out. One test compares plain text through the Text helper, one table row per rule. Another walks
 * the fragments of the first block to see which character format each run got, and the last nests
 * groups very deeply. Every call starts with a fresh document, so no case depends on another.
 */
#include "preview/RtfReader.h"

#include "tests/support/QStringPrinter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The view is built from a C string and ends at the first zero byte, so a case cannot hold one.
// toPlainText gives both paragraph ends and line breaks as a newline, which is why \par and \line
// are expected alike.
QString Text(const char* rtf)
{
    QTextDocument document;
    ReadRtf(QByteArrayView(rtf), document);
    return document.toPlainText();
}

TEST(RtfReaderTest, BodyTextWithoutTheDestinationsThatHoldNone)
{
    struct Case {
        const char* rtf;
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi Hello\par World})", "Hello\nWorld", "paragraphs"},
        {R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}}Body})", "Body",
         "tables and style sheet skipped"},
        {R"({\rtf1{\info{\title Secret}{\author Anna}}{\*\generator Writer;}Text})", "Text", "information skipped"},
        {R"({\rtf1 a{\*\unknowndest hidden}b})", "ab", "an ignorable destination"},
        {R"({\rtf1 {\pict\pngblip 89504e47}after})", "after", "a picture's data"},
        {R"({\rtf1 {\header Page head}body})", "body", "headers"},
        {R"({\rtf1\ansi Gr\'fc\'df \'80})", "Grüß €", "Windows-1252 bytes"},
        {R"({\rtf1 \u8364?\u-3913?x})", "€\uF0B7x", "Unicode with its replacement skipped"},
        {R"({\rtf1\uc2 \u8364\'80\'80x})", "€x", "two replacement characters"},
        {R"({\rtf1\uc0 \u65x})", "Ax", "no replacement"},
        {R"({\rtf1 a\tab b\line c})", "a\tb\nc", "tab and line break"},
        {R"({\rtf1 \{braces\} and \\backslash})", "{braces} and \\backslash", "escaped symbols"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}}})", "shown", "a field shows its result"},
        {R"({\rtf1 \ldblquote q\rdblquote\~\endash})", "\u201Cq\u201D \u2013", "named characters (the plain text shows a space for \\~)"},
        {R"({\rtf1 unclosed {group)", "unclosed group", "damaged: unclosed groups"},
        {R"(}}}{\rtf1 x}}})", "x", "damaged: stray closing braces"},
        {"plain text, no rtf", "plain text, no rtf", "not RTF at all"},
        {R"({\rtf1 trailing\)", "trailing", "a backslash at the end"},
        {R"({\rtf1 a{\*\blob\bin4 }{\x}b})", "ab", "raw bytes after \\bin are no syntax"},
        {R"({\rtf1 a{\*\blob\bin999 }}b})", "a", "\\bin longer than the rest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.rtf), QString::fromUtf8(c.text)) << c.what;
}

TEST(RtfReaderTest, CharacterFormatsFollowTheGroups)
{
    QTextDocument document;
    ReadRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;}plain {\b bold {\i both}} \ul under\ulnone  \fs48\cf1 big red})",
            document);
    std::vector<std::pair<QString, QString>> runs;
    // A fragment ends where the format changes, so the list checks the borders of the runs as well
    // as their formats.
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        QString marks;
        if (format.fontWeight() == QFont::Bold)
            marks += u'b';
        if (format.fontItalic())
            marks += u'i';
        if (format.fontUnderline())
            marks += u'u';
        if (format.fontPointSize() == 24)
            marks += QStringLiteral("24");
        if (format.foreground().color() == QColor(255, 0, 0))
            marks += QStringLiteral("red");
        runs.emplace_back(it.fragment().text(), marks);
    }
    const std::vector<std::pair<QString, QString>> expected{
        {"plain ", ""}, {"bold ", "b"}, {"both", "bi"}, {" ", ""}, {"under", "u"}, {" ", ""}, {"big red", "24red"}};
    EXPECT_EQ(runs, expected);
}

TEST(RtfReaderTest, DeepNestingAndLongInputStayCheap)
{
    QByteArray deep = "{\\rtf1 ";
    // A reader that called itself for each group would need 200000 stack frames here. The text
    // behind the closing braces must arrive too, so reading may not give up at some depth.
    deep += QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + " after}";
    QTextDocument document;
    ReadRtf(deep, document);
    EXPECT_EQ(document.toPlainText(), "deep after");
}

}  // namespace
