#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>

// The shared mechanics of the program's logs: one line is the log date of now, " - ", the text and
// CR LF, in UTF-8; a file name that is no UTF-8 keeps its own bytes, so the log names the file as
// the system does and a search for the name finds it. Every write opens the file, appends and closes
// it again.
namespace LogWriter {

// "dd.MM.yyyy HH:mm:ss" whatever the locale, the date alone at exactly midnight. It holds no "-",
// so the text before a line's first "-" is its date, and a log reads back under any locale.
QString LogDate(const QDateTime& when);
// The reverse of LogDate; invalid when the text is neither form.
QDateTime ParseLogDate(QByteArrayView text);

QString DatedLine(const QString& text);

// Opens the file for appending; up to `attempts` attempts one directly after the other.
bool OpenForAppend(QFile& file, int attempts);
// Writes the text to an open file; false when it was not written whole.
bool Write(QFile& file, const QString& text);
// Opens, appends and closes in one attempt.
bool Append(const QString& path, const QString& text);

}  // namespace LogWriter
