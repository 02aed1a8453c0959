/*
 * Builds a subfolder name from a pattern by reading it once from left to right and appending to
 * the result. At each position the percent sign is tried first, then quotes, the backslash and the
 * date letters, and this order decides which meaning wins.
 */
#include "actions/SubfolderPattern.h"

#include "platform/z_System.h"

namespace {

// Letters of the date picture; every other character is copied.
bool isDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'y': case u'm': case u'd': case u'h': case u'n': case u's': return true;
    default: return false;
    }
}

// One digit means no padding: 7 gives "7", with two digits "07", while 12 gives "12" either way.
QString number(int value, qsizetype digits)
{
    return digits >= 2 ? QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')) : QString::number(value);
}

}  // namespace

QString ExpandedSubfolderPattern(const QString& pattern, const EnvironmentLookup& environment, const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    QString out;
    bool afterHour = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype size = pattern.size();
    while (i < size) {
        const QChar c = pattern[i];
        if (c == u'%') {
            const qsizetype end = pattern.indexOf(u'%', i + 1);
            // False for a lone percent sign and for "%%", where the first sign is then copied as
            // text and the second is looked at anew.
            if (end > i + 1) {
                const QString value = environment(pattern.mid(i + 1, end - i - 1));
                // Percent signs pair from the left; a name without a value stays as written.
                out += value.isEmpty() ? pattern.mid(i, end - i + 1) : value;
                i = end + 1;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        // The mark itself is dropped. Without a closing one, the rest of the pattern is literal
        // except for %NAME%, which is tested earlier.
        if (c == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < size)
                out += pattern[i + 1];
            // May step past the end when the backslash is the last character, which is then
            // dropped and ends the loop.
            i += 2;
            continue;
        }
        if (!isDateLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < size && pattern[i + run].toLower() == letter)
            ++run;
        // Longer runs are split: "ddd" on the 5th is read as "dd" and "d" and gives "055".
        qsizetype used = std::min<qsizetype>(run, 2);
        switch (letter.unicode()) {
        case u'y':
            if (run >= 4) {
                used = 4;
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            } else if (run >= 2) {
                out += number(date.year() % 100, 2);
            } else {
                out += c;  // a single y has no meaning here
            }
            break;
        // At 14:05 "hhmm" gives "1405", and so does "hh-mm" with its dash, because copied
        // characters leave afterHour alone. A further "mm" is the month again.
        case u'm': out += number(afterHour ? time.minute() : date.month(), used); break;
        case u'd': out += number(date.day(), used); break;
        case u'h': out += number(time.hour(), used); break;
        case u'n': out += number(time.minute(), used); break;
        case u's': out += number(time.second(), used); break;
        }
        afterHour = letter == u'h';
        i += used;
    }
    // Done last, so backslashes inside environment values and quoted text are turned as well.
    out.replace(u'\\', u'/');
    return out;
}

QString ExpandedSubfolderPattern(const QString& pattern)
{
    return ExpandedSubfolderPattern(pattern, z_System::xGetEnvironmentVariable, QDateTime::currentDateTime());
}
