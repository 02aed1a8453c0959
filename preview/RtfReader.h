#pragma once

#include <QByteArrayView>

class QTextDocument;

// Fills the document with the text of RTF bytes and its character formats (bold, italic, underline,
// strike-through, size, colour), paragraphs, line breaks and tabs. Destinations that hold no body
// text (font and colour tables, style sheets, pictures, objects, headers, footers, "\*" groups) are
// skipped; "\'hh" reads Windows-1252, "\uN" a Unicode character with its "\ucN" replacement skipped.
// Damaged input gives what could be read; nothing in it can make the reader fail.
void ReadRtf(QByteArrayView rtf, QTextDocument& document);
