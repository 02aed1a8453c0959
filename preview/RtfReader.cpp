/*
 * Reads RTF bytes in one forward pass and writes formatted text through a cursor into the
 * document. The main loop splits input into braces, control words, symbols and plain characters;
 * characters gather in a buffer that is inserted as one run when the format, group or paragraph
 * changes. Format lives on a stack with one state per open group, so closing a brace brings the
 * outer format back. The buffer carries no format of its own: it gets that of the top state at the
 * time it is flushed, so code that changes a format flushes first.
 */
#include "preview/RtfReader.h"

#include "preview/PreviewTextFile.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Destinations whose text is not the document's.
constexpr std::array<std::string_view, 34> SkippedDestinations{
    "fonttbl",  "stylesheet", "info",     "pict",      "object",   "header",    "headerl",
    "headerr",  "headerf",    "footer",   "footerl",   "footerr",  "footerf",   "footnote",
    "fldinst",  "themedata",  "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
    "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
    "bkmkstart", "bkmkend",  "author",    "operator", "title",     "comment",  "userprops"};

// Deeper groups than this are read as if they were this deep: a hostile file cannot grow the stack.
constexpr size_t MaxDepth = 256;

// What a group inherits from the one around it and loses at its closing brace. The defaults also
// serve as the result of "\plain": 24 half points are 12 pt, and colour 0 means the default text
// colour.
struct GroupState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int HalfPoints = 24;
    int Colour = 0;
    // Drops characters and paragraphs but not control words, so "\bin" is still honoured inside a
    // skipped picture.
    bool Skip = false;
    bool ColourTable = false;
    int UnicodeSkip = 1;
};

// Holds a view of the input and a cursor on the document, copying neither, so both must outlive
// it.
class Reader {
public:
    Reader(QByteArrayView input, QTextDocument& document) : m_in(input), m_cursor(&document)
    {
        // The base state stands for text outside any group. closeGroup() never pops it, so state()
        // is valid even with surplus closing braces.
        m_states.emplace_back();
    }

    void run()
    {
        while (m_at < m_in.size()) {
            const char c = m_in[m_at++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended:
                // 0xE4 becomes U+00E4, not U+FFE4.
                character(QChar(char16_t(static_cast<unsigned char>(c))));
            }
        }
        // Text after the last format change is still in the buffer, also when the input ends
        // inside an open group.
        flush();
    }

private:
    GroupState& state() { return m_states.back(); }

    // Starts the group with a copy of the current state. At MaxDepth nothing is pushed; the group
    // is only counted, so that its closing brace can be matched.
    void openGroup()
    {
        flush();
        if (m_states.size() < MaxDepth)
            m_states.push_back(state());
        else
            ++m_overflow;
        m_groupStart = true;
    }

    void closeGroup()
    {
        // Has to come before the pop, since flush() takes the format from the top state. In "{\b
        // x}y" the x would otherwise lose its bold.
        flush();
        // Groups beyond the limit are the innermost ones, so their closing braces use up the count
        // before a state is popped.
        if (m_overflow > 0)
            --m_overflow;
        else if (m_states.size() > 1)
            m_states.pop_back();
        m_groupStart = false;
    }

    // Reads what follows a backslash: a single non-letter is a symbol; otherwise up to 32 letters,
    // an optional signed number of up to ten digits and one delimiting space. "\fs28 Hi" gives the
    // word "fs", the number 28 and the text "Hi".
    void control()
    {
        if (m_at >= m_in.size())
            return;
        const char c = m_in[m_at];
        if (!isLetter(c)) {
            ++m_at;
            symbol(c);
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_in.size() && isLetter(m_in[m_at]) && m_at - start < 32)
            ++m_at;
        const std::string_view word(m_in.data() + start, static_cast<size_t>(m_at - start));
        bool hasNumber = false;
        bool negative = false;
        long long number = 0;
        if (m_at < m_in.size() && m_in[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        for (int digits = 0; m_at < m_in.size() && m_in[m_at] >= '0' && m_in[m_at] <= '9' && digits < 10; ++digits) {
            number = number * 10 + (m_in[m_at++] - '0');
            hasNumber = true;
        }
        if (negative)
            number = -number;
        // One space belongs to the control word and is no text; a second one is.
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;
        // Reading the flag also clears it, so a destination name counts only as the first control
        // of its group.
        const bool groupStart = std::exchange(m_groupStart, false);
        keyword(word, hasNumber, static_cast<int>(number), groupStart);
    }

    void symbol(char c)
    {
        const bool groupStart = std::exchange(m_groupStart, false);
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QChar(char16_t(c)));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '\'':
            hexCharacter();
            break;
        case '*':
            // "\*" marks a destination that readers may ignore, and here its whole group is
            // skipped, whatever word follows.
            if (groupStart)
                state().Skip = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line end means the same as "\par". In a CR LF pair the LF is
            // then dropped by run().
            paragraph();
            break;
        default:
            break;  // "\-" (optional hyphen) and unknown symbols
        }
    }

    // Reads two hex digits: "\'E4" gives 14 * 16 + 4 = 228, which is "ä" in Windows-1252. At a
    // byte that is no hex digit it stops without consuming it, so that byte is read as ordinary
    // input.
    void hexCharacter()
    {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            if (m_at >= m_in.size())
                return;
            const int digit = QChar::fromLatin1(m_in[m_at]).isDigit() ? m_in[m_at] - '0'
                              : (m_in[m_at] | 0x20) >= 'a' && (m_in[m_at] | 0x20) <= 'f' ? (m_in[m_at] | 0x20) - 'a' + 10
                                                                                         : -1;
            if (digit < 0)
                return;
            value = value * 16 + digit;
            ++m_at;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        const char byte = static_cast<char>(value);
        character(Windows1252ToText(QByteArrayView(&byte, 1)).at(0));
    }

    // Acts on one control word; words it does not know have no effect. The reference s stays valid
    // throughout because nothing called from here pushes or pops a state.
    void keyword(std::string_view word, bool hasNumber, int number, bool groupStart)
    {
        GroupState& s = state();
        // A switch without a number turns on: "\b" and "\b1" set bold, "\b0" ends it.
        const bool on = !hasNumber || number != 0;
        if (groupStart) {
            for (const std::string_view skipped : SkippedDestinations)
                if (word == skipped) {
                    s.Skip = true;
                    return;
                }
            if (word == "colortbl") {
                // Skip is set too, so paragraph() and nested groups treat the table as no text,
                // while ColourTable routes its characters to the colour list.
                s.ColourTable = true;
                s.Skip = true;
                m_colours.clear();
                m_colourSet = false;
                return;
            }
        }
        if (s.ColourTable) {
            if (word == "red" || word == "green" || word == "blue") {
                (word == "red" ? m_red : word == "green" ? m_green : m_blue) = number & 0xFF;
                m_colourSet = true;
            }
            return;
        }
        if (word == "bin" && hasNumber) {
            // Raw bytes follow: braces or backslashes among them are no syntax.
            m_at += std::clamp<qsizetype>(number, 0, m_in.size() - m_at);
        } else if (word == "par" || word == "sect" || word == "page") {
            paragraph();
        } else if (word == "line") {
            character(QChar(QChar::LineSeparator));
        } else if (word == "tab") {
            character(QChar(u'\t'));
        } else if (word == "u" && hasNumber) {
            m_pendingSkip = 0;
            character(QChar(char16_t(number < 0 ? number + 65536 : number)));
            m_pendingSkip = s.UnicodeSkip;
        } else if (word == "uc" && hasNumber) {
            s.UnicodeSkip = std::max(0, number);
        } else if (word == "b") {
            setFormat(s.Bold, on);
        } else if (word == "i") {
            setFormat(s.Italic, on);
        } else if (word == "ul") {
            setFormat(s.Underline, on);
        } else if (word == "ulnone") {
            setFormat(s.Underline, false);
        } else if (word == "strike") {
            setFormat(s.Strike, on);
        } else if (word == "fs" && hasNumber) {
            flush();
            s.HalfPoints = std::clamp(number, 2, 400);
        } else if (word == "cf" && hasNumber) {
            flush();
            s.Colour = number;
        } else if (word == "plain") {
            flush();
            const GroupState kept = s;
            s = GroupState{};
            s.Skip = kept.Skip;
            // Skip and the replacement count are no character format. Losing Skip here would let
            // the rest of a skipped group into the text.
            s.UnicodeSkip = kept.UnicodeSkip;
        } else if (word == "emdash") {
            character(QChar(0x2014));
        } else if (word == "endash") {
            character(QChar(0x2013));
        } else if (word == "bullet") {
            character(QChar(0x2022));
        } else if (word == "lquote") {
            character(QChar(0x2018));
        } else if (word == "rquote") {
            character(QChar(0x2019));
        } else if (word == "ldblquote") {
            character(QChar(0x201C));
        } else if (word == "rdblquote") {
            character(QChar(0x201D));
        }
    }

    // The flag is a member of the current state, so waiting text must go out before it changes.
    void setFormat(bool& flag, bool on)
    {
        flush();
        flag = on;
    }

    // The single way into the buffer. Replacement characters are dropped first; then a colour
    // table or a skipped group takes the character away from the text.
    void character(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        GroupState& s = state();
        if (s.ColourTable) {
            if (c == u';') {
                // A semicolon ends an entry. "{\colortbl;\red255\green0\blue0;}" gives an invalid
                // colour at index 0, as no component was set, and red at index 1, which "\cf1"
                // selects.
                m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            return;
        }
        if (s.Skip)
            return;
        m_text += c;
    }

    void paragraph()
    {
        if (state().Skip || state().ColourTable)
            return;
        // A paragraph end also ends the replacement run, so no character of the next paragraph is
        // lost to it.
        m_pendingSkip = 0;
        flush();
        m_cursor.insertBlock();
    }

    // Inserts the buffer with a format built anew from the top state. With an empty buffer it does
    // nothing, so callers need not check.
    void flush()
    {
        if (m_text.isEmpty())
            return;
        const GroupState& s = state();
        QTextCharFormat format;
        format.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.Italic);
        format.setFontUnderline(s.Underline);
        format.setFontStrikeOut(s.Strike);
        format.setFontPointSize(s.HalfPoints / 2.0);
        // An index outside the table or an entry without components leaves the foreground unset,
        // so the text keeps the view's default colour.
        if (s.Colour > 0 && s.Colour < static_cast<int>(m_colours.size()) && m_colours[size_t(s.Colour)].isValid())
            format.setForeground(m_colours[size_t(s.Colour)]);
        m_cursor.insertText(m_text, format);
        m_text.clear();
    }

    // ASCII only and independent of the locale, as control words are.
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    QByteArrayView m_in;
    qsizetype m_at = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_states;
    size_t m_overflow = 0;
    bool m_groupStart = false;
    // Replacement characters still to be dropped. It belongs to the reader, not to the group
    // state.
    int m_pendingSkip = 0;
    QString m_text;
    std::vector<QColor> m_colours;
    bool m_colourSet = false;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};

}  // namespace

// The cleared document still has one empty block, which takes the first paragraph; each paragraph
// end adds another block.
void ReadRtf(QByteArrayView rtf, QTextDocument& document)
{
    document.clear();
    Reader(rtf, document).run();
}
