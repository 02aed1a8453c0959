#pragma once

#include "kit/TreeGridStore.h"

#include <QLocale>

class QIODevice;

// The result list as a text report and as a CSV report, UTF-8 with CR LF line ends, from the grid as
// it stands: columns 1 (the row text) to 10, the hidden ones left out. Both write through one buffer
// and return false when the device refuses a write.
namespace ResultReportFormats {

// One line per row below the root: a group's text, or a Tab and a file's name, then "   [text]" for
// every shown data column whose cell is not empty. A line break inside a text is written as \r or
// \n, so that every row stays one line.
bool WriteText(TreeGridStore& grid, QIODevice& out, const QLocale& locale = QLocale());

// RFC 4180 with ";" between fields: a heading, then one line per file: the group number, the group's
// text and shown cells, the file's name and stored values. Every line has a field for every heading
// column (empty where the row has no such cell); the data columns are those that the root, a group
// or a file row has a value in. Fields other than the group number are quoted, quotes doubled; the
// heading is quoted only where a title needs it.
bool WriteCsv(TreeGridStore& grid, QIODevice& out, const QLocale& locale = QLocale());

// The text with its line breaks written as \r and \n: how the text report and the printout show a
// name that holds one, so that a row stays one line.
QString OneLine(QString text);

}  // namespace ResultReportFormats
