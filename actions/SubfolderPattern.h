#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The value of an environment variable by name, "" when it has none.
using EnvironmentLookup = std::function<QString(const QString& name)>;

// The subfolder name a SubfolderPattern gives at `now`, in one pass over the pattern: a %NAME% with a
// value becomes that value, copied as it is (never read as a date picture); any other text is a
// date-time picture: yyyy, yy, mm/m (the minute right after an hour token), dd/d, hh/h (00-23), nn/n,
// ss/s in either case, "quoted text" and the character after a backslash copied literally, the rest
// copied. Backslashes that reach the result become "/", so the default pattern names a folder below.
QString ExpandedSubfolderPattern(const QString& pattern, const EnvironmentLookup& environment, const QDateTime& now);

// The same with the process environment and the present local time.
QString ExpandedSubfolderPattern(const QString& pattern);
