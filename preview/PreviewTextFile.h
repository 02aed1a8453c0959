#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Text of a file for the preview: the encoding by its byte-order mark, else UTF-8 when the bytes
// are UTF-8, else Windows-1252. `cut` says the bytes are the head of a longer file, so a character
// split at their end does not count against UTF-8 (it is left out).
QString DecodePreviewText(QByteArrayView bytes, bool cut = false);

// Windows-1252 bytes as text (the five unassigned bytes keep their Latin-1 value).
QString Windows1252ToText(QByteArrayView bytes);

// The first bytes of a regular file (links, FIFOs and devices are refused, nothing can block).
struct PreviewFileHead {
    QByteArray Bytes;
    int64_t FileSize = 0;
    bool Cut = false;  // the file is longer than what was read
    QString Error;     // why it could not be read; empty on success
};
PreviewFileHead ReadPreviewFileHead(const QString& path, int64_t maxBytes);

// The most a text view reads of one file.
inline constexpr int64_t PreviewTextLimit = 1024 * 1024;

// Lines longer than `maxLine` characters broken into pieces of that length (a text layout slows to a
// crawl on one line of a megabyte, as a binary or sparse file gives), and zero characters shown as
// the replacement mark.
QString ShowableText(QString text, qsizetype maxLine = 4096);
