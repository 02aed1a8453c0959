/*
 * Converts names between raw bytes and text in both directions without losing bytes that are not
 * UTF-8. Valid names take a short way through Qt's own conversion; the others are walked piece by
 * piece, with each stray byte mapped to one code unit and back. SequenceLength decides what counts
 * as valid for both the check and the walk, and the URL functions build on the same two
 * conversions.
 */
#include "core/DiskName.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // + the byte, 0x80 to 0xFF

// The length of the valid UTF-8 sequence at `at` (overlong forms, surrogates and values above
// U+10FFFF are invalid), or 0.
size_t SequenceLength(std::string_view bytes, size_t at, char32_t& codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    char32_t lowest = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values beyond U+10FFFF. For
    // C3 A9 the lead gives 3, and the next byte makes it 3 << 6 | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid.
    if (at + length > bytes.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(at + i) & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below the 0x800
    // that three bytes must reach.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes)
{
    // Names are mostly ASCII: eight bytes at a time while no high bit is set.
    constexpr uint64_t HighBits = 0x8080808080808080ULL;
    char32_t codePoint = 0;
    for (size_t at = 0; at < bytes.size();) {
        uint64_t word = 0;
        if (at + sizeof word <= bytes.size()) {
            // The copy works at any alignment, and byte order is irrelevant because the mask is
            // the same for every byte.
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if ((word & HighBits) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const size_t length = SequenceLength(bytes, at, codePoint);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool IsKeptByte(QChar ch)
{
    return ch.unicode() >= EscapeBase + 0x80 && ch.unicode() <= EscapeBase + 0xFF;
}

// Encodes whatever it is given, so callers must pass no surrogates. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | codePoint >> 6));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | codePoint >> 12));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | codePoint >> 18));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

namespace DiskName {

QString toText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    char32_t codePoint = 0;
    for (size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++at;
        } else if (const size_t length = SequenceLength(bytes, at, codePoint)) {
            const char32_t one[] = {codePoint};
            text.append(QString::fromUcs4(one, 1));
            at += length;
        } else {
            // Only this one byte is consumed, so decoding resumes right behind it: the bytes 61 E9
            // 62 become "a", U+DCE9, "b".
            text.append(QChar(static_cast<char16_t>(EscapeBase + lead)));
            ++at;
        }
    }
    return text;
}

bool hasKeptBytes(QStringView text)
{
    // Eight lanes without an early exit, so that each block of eight units is one step on vector
    // registers; the last block overlaps the one before rather than ending in single units. Few
    // names keep a byte.
    constexpr qsizetype Lanes = 8;
    const auto isKept = [](char16_t unit) -> char16_t {
        // The unsigned subtraction turns two range tests into one: U+DC80 gives 0 and U+DCFF 0x7F,
        // while anything lower wraps round to a large value.
        return static_cast<char16_t>(unit - (EscapeBase + 0x80)) < 0x80 ? 1 : 0;
    };
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    char16_t kept = 0;
    if (size < Lanes) {
        for (qsizetype i = 0; i < size; ++i)
            kept |= isKept(units[i]);
        return kept != 0;
    }
    char16_t lanes[Lanes] = {};
    for (qsizetype at = 0; at + Lanes <= size; at += Lanes)
        for (qsizetype i = 0; i < Lanes; ++i)
            lanes[i] |= isKept(units[at + i]);
    // The size is at least 8 here, so the last block starts inside the text. With 11 units the
    // blocks cover 0 to 7 and 3 to 10.
    for (qsizetype i = 0; i < Lanes; ++i)
        kept |= lanes[i] | isKept(units[size - Lanes + i]);
    return kept != 0;
}

std::string toBytes(QStringView text)
{
    if (!hasKeptBytes(text))
        return text.toUtf8().toStdString();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Pairs have to be tested before kept bytes, because the low half of a real character can
        // fall in the same range: U+1F480 is D83D DC80.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(ch, text[i + 1]));
            ++i;
        } else if (IsKeptByte(ch)) {
            bytes.push_back(static_cast<char>(ch.unicode() - EscapeBase));
        } else {
            // Any other lone surrogate has no UTF-8 form and is written as U+FFFD.
            AppendUtf8(bytes, ch.isSurrogate() ? char32_t{0xFFFD} : char32_t{ch.unicode()});
        }
    }
    return bytes;
}

QByteArray toByteArray(QStringView text)
{
    return hasKeptBytes(text) ? QByteArray::fromStdString(toBytes(text)) : text.toUtf8();
}

QString forDisplay(QString text)
{
    for (QChar& ch : text) {
        if (IsKeptByte(ch))
            ch = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

// Encoding the bytes rather than the text keeps a stray E9 as %E9. "%", "?" and "#" are encoded
// too, so they stay part of the name.
QUrl toFileUrl(QStringView path)
{
    // The characters Qt's own local-file URLs leave as they are, so both forms are equal.
    return QUrl::fromEncoded("file://" + toByteArray(path).toPercentEncoding("/!$&'()*+,;=:@"));
}

QString fromFileUrl(const QUrl& url)
{
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and the escapes turn into
    // raw bytes before toText judges them.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return toText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace DiskName
