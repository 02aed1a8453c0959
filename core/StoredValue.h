#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Tolerant readers of stored texts (settings file, profiles, saved layouts). A value that a user
// edited by hand or that a damaged file holds never stops a loader: a text that does not convert
// gives the caller's default, and the loader goes on with the next key. Numbers are read with "."
// as the decimal point whatever the locale, as the program writes them.
namespace StoredValue {

// The number that the whole text spells, blanks around it allowed: decimal with sign, fraction and
// exponent, or "&H" and up to 8 hexadecimal digits taken as a signed 32-bit pattern (an "&" behind
// them allowed). nullopt for anything else.
std::optional<double> number(const QString& text);

// A whole number in 32 bits: the number rounded half to even; the default (or nullopt) when the
// text is no number or the number lies outside the range.
int32_t wholeNumber(const QString& text, int32_t defaultValue);
std::optional<int32_t> wholeNumber(const QString& text);

// "True" or "False" in any letter case, or a number (0 false, any other true); else the default
// (or nullopt).
bool boolean(const QString& text, bool defaultValue);
std::optional<bool> boolean(const QString& text);

// The number that the text begins with, blanks anywhere in it skipped and the rest from the first
// character that does not fit ignored ("12 px" 12, "1 000" 1000, "2.5e1x" 25); the default when the
// text begins with no digit.
double leadingNumber(const QString& text, double defaultValue);

// An OLE colour (0x00BBGGRR, system colours with the high bit set): a whole number in 32 bits,
// written signed or unsigned; the default otherwise.
uint32_t colour(const QString& text, uint32_t defaultValue);

// Halves go to the even neighbour (2.5 → 2, 3.5 → 4), as every conversion to a whole number does.
double roundHalfEven(double value);

}  // namespace StoredValue
