/*
 * Looks up environment variables, expands %NAME% tokens and words elapsed times. Expansion finds
 * its tokens in the original text but replaces them in a list of pieces; each value comes from the
 * lookup, which turns to Linux sources when the environment has none. Both time wordings split off
 * whole days above 86400 seconds, and a date difference goes through the translated one.
 */
#include "platform/z_System.h"

#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/z_Translate.h"

#include <QDir>
#include <QList>
#include <QStandardPaths>

#include <cmath>
#include <ctime>

namespace {

// The Windows variable names the program's defaults and users' paths rely on, read from Linux sources.
QString WindowsAlias(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == u"TEMP" || upper == u"TMP")
        return QDir::tempPath();
    if (upper == u"APPDATA")
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (upper == u"USERPROFILE")
        return QDir::homePath();
    if (upper == u"USERNAME")
        return z_System::GetCurrentUserName();
    if (upper == u"COMPUTERNAME")
        return z_System::GetComputerNameText();
    return {};
}

// Pieces of the result: replacements are never searched again for further tokens.
struct Piece {
    QString Text;
    bool Replaced;
};

// Splits each plain piece at the token and puts the value into every gap. With token %X% and value
// V, "a%X%%X%b" splits into a, an empty part and b, giving a, V, V, b; empty parts are dropped.
void ReplaceInPlainPieces(QList<Piece>& pieces, const QString& token, const QString& value)
{
    QList<Piece> next;
    for (const Piece& piece : pieces) {
        if (piece.Replaced || !piece.Text.contains(token)) {
            next.append(piece);
            continue;
        }
        const QStringList parts = piece.Text.split(token);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                next.append({value, true});
            if (!parts[i].isEmpty())
                next.append({parts[i], false});
        }
    }
    pieces = next;
}

}  // namespace

namespace z_System {

QString xGetEnvironmentVariable(const QString& name)
{
    return ZxTrap("xGetEnvironmentVariable", "z_System", [&] {
        // An empty name comes from "%%" in a text, which therefore stays as written.
        if (name.isEmpty() || name.contains(u'='))
            return QString();
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        // A variable that is set but empty counts as not set; any other value wins over the alias.
        return value.isEmpty() ? WindowsAlias(name) : value;
    });
}

QString ReplaceSystemvariablen(const QString& text)
{
    QList<Piece> pieces{{text, false}};
    qsizetype searchFrom = 0;
    QString token;
    const auto joined = [&] {
        QString result;
        for (const Piece& piece : pieces)
            result += piece.Text;
        return result;
    };
    return ZxTrap("ReplaceSystemvariablen", "z_System", [&] {
        while (true) {
            const qsizetype start = text.indexOf(u'%', searchFrom);
            if (start < 0)
                break;
            const qsizetype end = text.indexOf(u'%', start + 1);
            if (end < 0)
                break;
            // The closing sign is used up even when the value is empty, so it cannot open the next
            // token: in "%A%B%" only %A% is looked up.
            searchFrom = end + 1;
            token = text.mid(start, end - start + 1);
            const QString value = xGetEnvironmentVariable(token.mid(1, token.size() - 2));
            // This replaces all plain occurrences at once; when the same token comes round again,
            // the call changes nothing.
            if (!value.isEmpty())
                ReplaceInPlainPieces(pieces, token, value);
        }
        return joined();
    }, text, searchFrom, token);
}

QString UpTimeText(uint64_t seconds)
{
    if (seconds <= 86400)
        return clockText(static_cast<int64_t>(seconds));
    // Exactly 86400 seconds never gets here. 90061 seconds make 1 day and a rest of 3661, worded
    // "1 day 1:01:01".
    const uint64_t days = seconds / 86400;
    const QString dayPart = days == 1 ? u"1 day"_qs : QString::number(days) + u" days"_qs;
    return dayPart + u' ' + clockText(static_cast<int64_t>(seconds - days * 86400));
}

QString GetSystemUpTime()
{
    timespec sinceBoot {};
    ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    const uint64_t seconds = static_cast<uint64_t>(sinceBoot.tv_sec);
    return ZxTrap("GetSystemUpTime", "z_System", [&] { return UpTimeText(seconds); }, qulonglong(seconds));
}

QString DurationText(int64_t seconds)
{
    if (seconds <= 86400)
        return clockText(seconds);
    const int64_t days = seconds / 86400;
    QString dayPart;
    // A year counts as 365 days: 365 days are still worded in days, 400 become 1 year and 35 days.
    if (days == 1)
        dayPart = z_Translate::TL(3475, u"1 Tag"_qs);
    else if (days <= 365)
        dayPart = z_Translate::TL(3476, u"%1 Tage"_qs, qlonglong(days));
    else
        dayPart = z_Translate::TL(3477, u"%1 Jahr(e) %2 Tag(e)"_qs, qlonglong(days / 365), qlonglong(days % 365));
    return dayPart + u' ' + clockText(seconds - days * 86400);
}

QString GetDateFromDiff(double first, double second)
{
    return ZxTrap("GetDateFromDiff", "z_System", [&] {
        // Each date is taken to the whole second before the difference, as a date difference in seconds does.
        const auto wholeSeconds = [](double oleDays) { return std::llround(oleDays * 86400.0); };
        // Times of 0.4 and 1.6 seconds become 0 and 2, so the result is 2 seconds, not the rounded
        // 1.2.
        const int64_t a = wholeSeconds(first);
        const int64_t b = wholeSeconds(second);
        return DurationText(a > b ? a - b : b - a);
    }, first, second);
}

}  // namespace z_System
