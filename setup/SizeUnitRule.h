#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// The number box of a size and its unit box (0 "Bytes", 1 "KB", 2 "MB"): the number takes digits only,
// at most 5 of them, and 3 while the unit is "MB".
namespace SizeUnitRule {

// Makes `number` a digits-only box and has every change of `unit`, by the user or by a load, apply
// the unit's limit (cboFilterGrößeTyp_Click): "MB" cuts the number to its first 3 digits.
void Bind(QComboBox* unit, QLineEdit* number);
// The units' texts, which are not translated.
void FillUnits(QComboBox* unit);
// Sets a stored number into the box; a text the box would not take as typed (no whole number of
// digits, or too many for the unit) is refused and the box keeps its value. True when taken.
bool SetNumber(QLineEdit* number, const QString& text);

}  // namespace SizeUnitRule
