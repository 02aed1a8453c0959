/*
 * Joins the program's arguments into one line and parses that line into a Request. CommandLineText
 * adds the quotes that the shell has removed, and Parse relies on them to tell the profile and the
 * folders apart.
 */
#include "setup/CommandLine.h"

#include "persistence/ProfileFiles.h"

namespace CommandLine {

QString CommandLineText(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--")))
            continue;
        // The arguments -s12, -p:Work and /data become -s12 -p:"Work" "/data". A profile already
        // in quotes goes through the next branch unchanged.
        if (argument.startsWith(QLatin1String("-p:")) && !argument.startsWith(QLatin1String("-p:\"")))
            parts << QStringLiteral("-p:\"") + argument.mid(3) + u'"';
        else if (argument.startsWith(u'-'))
            parts << argument;
        else
            parts << u'"' + argument + u'"';
    }
    return parts.join(u' ');
}

Request Parse(const QString& s)
{
    Request request;
    if (s.isEmpty() || s == QLatin1String("-TLMODUS") || s == QLatin1String("-RESTART"))
        return request;
    request.StartsSearch = true;

    const bool criteriaGiven = s.startsWith(QLatin1String("-s")) && s.size() > 2 && s[2].isDigit();
    const qsizetype blank = s.indexOf(u' ');
    if (criteriaGiven && blank >= 0) {
        SearchCriteria criteria{};
        bool any = false;
        for (qsizetype i = 0; i < blank; ++i) {
            const char16_t c = s[i].unicode();
            // "-s13 " sets the criteria at index 0 and 2; other characters are passed over.
            if (c >= u'1' && c <= u'8') {
                criteria[c - u'1'] = 1;
                any = true;
            }
        }
        // Digits outside 1 to 8, as in "-s9 ", would leave no criterion at all, so the name is
        // compared.
        if (!any)
            criteria[CriterionName] = 1;
        request.Criteria = criteria;
    }

    qsizetype folderStart = 0;
    const qsizetype profile = s.indexOf(QLatin1String("-p:\""));
    if (profile >= 0) {
        const qsizetype nameStart = profile + 4;
        const qsizetype close = s.indexOf(u'"', nameStart);
        if (close >= 0) {
            request.Profile = s.mid(nameStart, close - nameStart);
            // The folder search starts behind the profile's closing quote, or the profile would be
            // read as a folder.
            folderStart = close + 1;
        }
    }

    qsizetype open = s.indexOf(u'"', folderStart);
    if (open >= 0) {
        while (open >= 0) {
            const qsizetype close = s.indexOf(u'"', open + 1);
            // A last quote without a partner is dropped with the text after it.
            if (close < 0)
                break;
            request.Folders << s.mid(open + 1, close - open - 1);
            open = s.indexOf(u'"', close + 1);
        }
    } else if (!s.startsWith(QLatin1String("-s"))) {
        // No quotes and no "-s": the whole line is one folder, blanks included.
        request.Folders << s;
    } else if (blank >= 0) {
        request.Folders << s.mid(blank + 1);
    }
    return request;
}

bool IsValidProfileName(const QString& name)
{
    return !name.trimmed().isEmpty() && ProfileFiles::NameOK(name);
}

}  // namespace CommandLine
