/*
 * Makes the digits a number box accepts follow its unit box, and screens stored numbers by the
 * limits then in force. Callers therefore set the unit before they call SetNumber.
 */
#include "setup/SizeUnitRule.h"

#include "core/Trap.h"
#include "setup/OptionControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// The position of "MB" in FillUnits; the two must change together.
constexpr int UnitMB = 2;
constexpr int DigitsMB = 3;
constexpr int Digits = 5;

}  // namespace

namespace SizeUnitRule {

void Bind(QComboBox* unit, QLineEdit* number)
{
    OptionControls::MakeNumberBox(number, Digits);
    // With the number box as context, the connection ends when that box is destroyed.
    QObject::connect(unit, &QComboBox::currentIndexChanged, number, [number](int index) {
        ZxTrap("cboFilterGrößeTyp_Click", "frmMain", [&] {
            if (index == UnitMB) {
                // "20480" becomes "204"; going back to KB allows 5 digits again but does not
                // restore those cut.
                number->setText(number->text().left(DigitsMB));
                number->setMaxLength(DigitsMB);
            } else {
                number->setMaxLength(Digits);
            }
        });
    });
}

void FillUnits(QComboBox* unit)
{
    unit->addItems({QStringLiteral("Bytes"), QStringLiteral("KB"), QStringLiteral("MB")});
    unit->setCurrentIndex(0);
}

bool SetNumber(QLineEdit* number, const QString& text)
{
    // validate() may alter its argument, so it gets a copy.
    QString candidate = text;
    int position = 0;
    // Checked beforehand because setText would cut a long text and does not consult the validator.
    if (text.size() > number->maxLength()
        || (number->validator() && number->validator()->validate(candidate, position) != QValidator::Acceptable))
        return false;
    number->setText(text);
    return true;
}

}  // namespace SizeUnitRule
