/*
 * Turns the text of three kinds of system files into values without opening any file itself. Each
 * parser splits its text into lines and takes what it knows, skipping the rest. The os-release
 * reader splits at "=" and strips quotes, while the two /proc readers share a helper that splits
 * at the first colon.
 */
#include "platform/SystemInfoParsers.h"

#include <QList>
#include <QSet>

namespace {

// A shell-style value: double or single quotes removed, backslash escapes resolved inside double quotes.
QString UnquoteValue(const QByteArray& raw)
{
    const QByteArray value = raw.trimmed();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return QString::fromUtf8(value.mid(1, value.size() - 2));
    // Text without a matching pair of double quotes is returned as it is, backslashes included.
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return QString::fromUtf8(value);
    QByteArray plain;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        // The backslash is dropped and the next byte taken literally, so "a\$b" in quotes gives
        // a$b. One directly before the closing quote has nothing to escape and stays.
        if (value[i] == '\\' && i + 1 < value.size() - 1)
            ++i;
        plain.append(value[i]);
    }
    return QString::fromUtf8(plain);
}

// Returns the trimmed text before the first colon; later colons stay in value. Without a colon the
// key is empty and value is left unchanged.
QByteArray KeyOf(const QByteArray& line, QByteArray& value)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return {};
    value = line.mid(colon + 1).trimmed();
    return line.left(colon).trimmed();
}

}  // namespace

namespace SystemInfoParsers {

OsRelease ParseOsRelease(const QByteArray& text)
{
    OsRelease release;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Position 0 would mean an empty key, so such lines are skipped along with comments and
        // lines without "=".
        if (line.startsWith('#') || equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = UnquoteValue(line.mid(equals + 1));
        if (key == "NAME")
            release.Name = value;
        else if (key == "PRETTY_NAME")
            release.PrettyName = value;
        else if (key == "ID")
            release.Id = value;
        else if (key == "VERSION_ID")
            release.VersionId = value;
    }
    return release;
}

QStringList ParseCpuInfo(const QByteArray& text)
{
    QStringList names;
    QSet<QString> seenPackages;
    QString name;
    QString package = u"0"_qs;
    // Ends one processor block. Package and name together form the key, so eight cores of one
    // package give one name, while two packages with the same model give two. The newline cannot
    // occur in either part, which keeps the keys distinct.
    const auto closeBlock = [&] {
        if (!name.isEmpty() && !seenPackages.contains(package + u'\n' + name)) {
            seenPackages.insert(package + u'\n' + name);
            names.append(name);
        }
        name.clear();
        package = u"0"_qs;
    };
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().isEmpty()) {
            closeBlock();
            continue;
        }
        QByteArray value;
        const QByteArray key = KeyOf(line, value);
        // x86 writes "model name"; other architectures "cpu model" (MIPS) or "cpu" (PowerPC).
        if (key == "model name" || key == "cpu model" || (key == "cpu" && name.isEmpty()))
            name = QString::fromUtf8(value).simplified();
        else if (key == "physical id")
            package = QString::fromUtf8(value);
    }
    // The last block may end without a blank line; after a blank line the name is already empty
    // and this adds nothing.
    closeBlock();
    return names;
}

int64_t ProcKilobyteField(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& line : text.split('\n')) {
        QByteArray value;
        if (KeyOf(line, value) != name)
            continue;
        bool ok = false;
        // The first matching line decides: "2048 kB" is cut at the blank and gives 2048 * 1024 =
        // 2097152, while a value that is no number gives -1.
        const int64_t kilobytes = value.split(' ').value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

}  // namespace SystemInfoParsers
