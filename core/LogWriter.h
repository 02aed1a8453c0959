#pragma once

#include <QString>

// The shared mechanics of the program's logs: one line is the General Date of now, " - ", the
// text and CR LF, in UTF-8; every write opens the file, appends and closes it again.
namespace LogWriter {

QString DatedLine(const QString& text);

// Appends the text; makes up to `attempts` open attempts one directly after the other. False when
// the file could not be opened or the text not written whole.
bool Append(const QString& path, const QString& text, int attempts = 1);

}  // namespace LogWriter
