/*
 * Builds the call for a compare program from a template and two paths: six values are derived from
 * the paths, the template is split, and each piece has its placeholders filled in before the first
 * piece is taken off as the program.
 */
#include "platform/ProgramTemplate.h"

#include <QProcess>
#include <array>

namespace ProgramTemplate {

std::optional<ProgramCall> CompareCall(const QString& commandTemplate, const QString& firstFile,
                                       const QString& secondFile)
{
    // The clamp matters for a path without a slash: lastIndexOf gives -1 and left(-1) would return
    // the whole text. So "a.txt" has the folder "" and the name "a.txt".
    const auto folder = [](const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0)); };
    const auto name = [](const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); };
    const std::array<QString, 6> values{firstFile,      secondFile,     folder(firstFile),
                                        folder(secondFile), name(firstFile), name(secondFile)};
    QStringList arguments;
    for (const QString& part : QProcess::splitCommand(commandTemplate)) {
        QString argument;
        for (qsizetype i = 0; i < part.size(); ++i) {
            // At the end of a piece next is a null character, so a last "%" is copied as it
            // stands, like "%7"; "%%1" gives "%" and then the first path.
            const QChar next = i + 1 < part.size() ? part[i + 1] : QChar();
            if (part[i] == u'%' && next >= u'1' && next <= u'6') {
                argument += values[next.unicode() - u'1'];
                ++i;
            } else {
                argument += part[i];
            }
        }
        arguments << argument;
    }
    if (arguments.isEmpty())
        return std::nullopt;
    ProgramCall call{arguments.takeFirst(), arguments};
    return call;
}

}  // namespace ProgramTemplate
