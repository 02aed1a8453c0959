#include "core/LogWriter.h"

#include "core/Clock.h"
#include "core/ValueText.h"


namespace LogWriter {

QString DatedLine(const QString& text)
{
    return GeneralDate(Clock::Now()) + QStringLiteral(" - ") + text + QStringLiteral("\r\n");
}

bool OpenForAppend(QFile& file, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
    return false;
}

bool Write(QFile& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

bool Append(const QString& path, const QString& text)
{
    QFile file(path);
    return OpenForAppend(file, 1) && Write(file, text);
}

}  // namespace LogWriter
