/*
 * Reads the head of a file and turns its bytes into text a view can lay out. ReadPreviewFileHead
 * limits the amount and reports in Cut whether the file is longer, which DecodePreviewText needs
 * to judge a character split at the end. ShowableText works on the decoded text, replacing zero
 * characters and breaking very long lines.
 */
#include "preview/PreviewTextFile.h"

#include "core/DiskName.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/RegularFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {

// The characters of Windows-1252 from 0x80 to 0x9F.
constexpr std::array<char16_t, 32> Upper1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the UTF-8 bytes that decode without error; with `cut`, an incomplete character at
// the very end is allowed and left out. -1 when the bytes are not UTF-8.
qsizetype Utf8Length(QByteArrayView bytes, bool cut)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are refused here along
        // with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            least = 0x10000;
        } else {
            return -1;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. E2
        // 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        char32_t value = lead & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= size)
                return cut ? i : -1;
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return -1;
            value = (value << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values beyond Unicode and
        // surrogates (ED A0 80 gives 0xD800).
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return -1;
        i += follow + 1;
    }
    return size;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

}  // namespace

QString Windows1252ToText(QByteArrayView bytes)
{
    // Each byte becomes exactly one QChar, so the size is known beforehand and every position gets
    // written.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(value >= 0x80 && value < 0xA0 ? Upper1252[value - 0x80] : char16_t(value));
    }
    return text;
}

QString DecodePreviewText(QByteArrayView bytes, bool cut)
{
    // A mark settles the encoding without looking at the rest, and it is removed from the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return Decode(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return Decode(QStringConverter::Utf16BE, bytes.sliced(2));
    // Plain ASCII passes as UTF-8 too. A Windows-1252 "ü", the byte 0xFC, cannot begin a UTF-8
    // character, so such a text falls through to the last line.
    const qsizetype utf8 = Utf8Length(bytes, cut);
    if (utf8 >= 0)
        return QString::fromUtf8(bytes.first(utf8));
    return Windows1252ToText(bytes);
}

QString ShowableText(QString text, qsizetype maxLine)
{
    text.replace(QChar(0), QChar(0xFFFD));
    QString broken;
    qsizetype column = 0;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            column = 0;
            continue;
        }
        // The break is made only when one more character follows, so a line of exactly maxLine
        // characters gets no extra one. With maxLine 4, "abcdefghij" becomes "abcd", "efgh" and
        // "ij".
        if (++column <= maxLine)
            continue;
        broken += QStringView(text).sliced(copied, i - copied);
        broken += u'\n';
        copied = i;
        // The character at i already stands in the new piece, so counting goes on from 1.
        column = 1;
    }
    // Nothing was broken, so the text is returned without building a second copy.
    if (copied == 0)
        return text;
    broken += QStringView(text).sliced(copied);
    return broken;
}

PreviewFileHead ReadPreviewFileHead(const QString& path, int64_t maxBytes)
{
    PreviewFileHead head;
    const RegularFile file(DiskName::toBytes(path));
    int error = file.Error();
    if (!file.IsOpen()) {
        head.Error = z_API_Helper_Functions::GetAPIErrorText(true, error);
        return head;
    }
    head.FileSize = file.Size();
    // Sized by the smaller of file size and maxBytes: a 3 MB file with a limit of 1048576 gets a
    // buffer of 1048576 bytes and ends with Cut set.
    head.Bytes.resize(static_cast<qsizetype>(std::clamp<int64_t>(head.FileSize, 0, maxBytes)));
    const int64_t read = file.ReadUpTo(head.Bytes.data(), head.Bytes.size(), 0, error);
    if (read < 0) {
        head.Error = z_API_Helper_Functions::GetAPIErrorText(true, error);
        head.Bytes.clear();
        return head;
    }
    // Fewer bytes than requested may arrive, so the unused end of the buffer must not reach the
    // decoder.
    head.Bytes.truncate(static_cast<qsizetype>(read));
    head.Cut = read < head.FileSize;
    return head;
}
