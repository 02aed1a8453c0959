#include "core/LogWriter.h"

#include "core/Clock.h"
#include "core/ValueText.h"

#include <QFile>

namespace LogWriter {

QString DatedLine(const QString& text)
{
    return GeneralDate(Clock::Now()) + QStringLiteral(" - ") + text + QStringLiteral("\r\n");
}

bool Append(const QString& path, const QString& text, int attempts)
{
    QFile file(path);
    bool opened = false;
    for (int attempt = 0; attempt < attempts && !opened; ++attempt)
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (!opened)
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace LogWriter
