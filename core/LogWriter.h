#pragma once

#include <QFile>
#include <QString>

// The shared mechanics of the program's logs: one line is the General Date of now, " - ", the
// text and CR LF, in UTF-8; every write opens the file, appends and closes it again.
namespace LogWriter {

QString DatedLine(const QString& text);

// Opens the file for appending; up to `attempts` attempts one directly after the other.
bool OpenForAppend(QFile& file, int attempts);
// Writes the text to an open file; false when it was not written whole.
bool Write(QFile& file, const QString& text);
// Opens, appends and closes in one attempt.
bool Append(const QString& path, const QString& text);

}  // namespace LogWriter
