/*
 * Builds the rows of the two size filters and lets change signals keep them consistent. The first
 * check box governs its own row and the second check box, the second governs the other row, and
 * each comparison box sets its partner to the opposite. loadSetup sets values and thereby triggers
 * the same handlers, so later assignments can alter earlier ones. storeSetup reads the widgets
 * back, rows that are switched off included.
 */
#include "setup/SizeFilterFrame.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "setup/OptionControls.h"
#include "setup/SizeUnitRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";

// The boxes of a pair share one object name; the "Index" property tells them apart.
void SetIndexed(QWidget* control, const QString& name, int index)
{
    control->setObjectName(name);
    control->setProperty("Index", index);
}

}  // namespace

SizeFilterFrame::SizeFilterFrame(QWidget* parent)
    : QWidget(parent),
      chkNullByte(CheckBox(QStringLiteral("chkNullByte"), 3579, QStringLiteral("Dateien mit 0 Byte ignorieren"))),
      chkOptFilterGröße(CheckBox(QStringLiteral("chkOptFilterGröße"), 3526,
                                 QStringLiteral("Dateien mit folgender Größe ignorieren:"))),
      chkOptFilterGröße2(new QCheckBox)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fraDateigröße = AddFrame(outer, QStringLiteral("fraDateigröße"), 3963, QStringLiteral("Dateigröße"));
    QVBoxLayout* inside = FrameLayout(fraDateigröße);
    inside->addWidget(chkNullByte);

    chkOptFilterGröße2->setObjectName(QStringLiteral("chkOptFilterGröße2"));
    auto* grid = new QGridLayout;
    grid->addWidget(chkOptFilterGröße, 0, 0);
    grid->addWidget(chkOptFilterGröße2, 1, 0, Qt::AlignRight);
    for (int i = 0; i < 2; ++i) {
        auto* relation = new QComboBox;
        SetIndexed(relation, QStringLiteral("cboFilterGröße"), i);
        relation->addItems({z_Translate::TL(3637, "kleiner"), z_Translate::TL(3638, "größer")});
        // Filter 1 keeps files below its limit, filter 2 those above its own.
        relation->setCurrentIndex(i);
        auto* number = new QLineEdit(QStringLiteral("0"));
        SetIndexed(number, QStringLiteral("txtFilterGröße"), i);
        auto* unit = new QComboBox;
        SetIndexed(unit, QStringLiteral("cboFilterGrößeTyp"), i);
        SizeUnitRule::FillUnits(unit);
        SizeUnitRule::Bind(unit, number);
        cboFilterGröße[size_t(i)] = relation;
        txtFilterGröße[size_t(i)] = number;
        cboFilterGrößeTyp[size_t(i)] = unit;
        grid->addWidget(relation, i, 1);
        grid->addWidget(number, i, 2);
        grid->addWidget(unit, i, 3);
        // Connected only after the starting comparison is set and the arrays are filled. In the
        // first pass cboFilterGröße[1] is still null, and a change of index at that point would
        // make the handler use it.
        connect(relation, &QComboBox::currentIndexChanged, this, [this, i] { cboFilterGröße_Click(i); });
    }
    grid->setColumnStretch(4, 1);
    inside->addLayout(grid);

    // On stateChanged, so that a settings load runs them as a click does.
    connect(chkOptFilterGröße, &QCheckBox::stateChanged, this, &SizeFilterFrame::chkOptFilterGröße_Click);
    connect(chkOptFilterGröße2, &QCheckBox::stateChanged, this, &SizeFilterFrame::chkOptFilterGröße2_Click);
    // Both calls are needed for the starting state. With filter 1 off, the first disables row 1
    // and the second check box, but clearing a box that is already clear sends no signal, so row 2
    // needs its own call.
    chkOptFilterGröße_Click();
    chkOptFilterGröße2_Click();
}

void SizeFilterFrame::chkOptFilterGröße_Click()
{
    ZxTrap("chkOptFilterGröße_Click", Module, [&] {
        const bool on = chkOptFilterGröße->isChecked();
        for (QWidget* control : {static_cast<QWidget*>(cboFilterGröße[0]), static_cast<QWidget*>(txtFilterGröße[0]),
                                 static_cast<QWidget*>(cboFilterGrößeTyp[0]), static_cast<QWidget*>(chkOptFilterGröße2)})
            control->setEnabled(on);
        // Clearing the box sends stateChanged, which runs chkOptFilterGröße2_Click and disables
        // row 2 as well. Switching filter 1 on again does not bring filter 2 back.
        if (!on)
            chkOptFilterGröße2->setChecked(false);
    });
}

void SizeFilterFrame::chkOptFilterGröße2_Click()
{
    ZxTrap("chkOptFilterGröße2_Click", Module, [&] {
        const bool on = chkOptFilterGröße2->isChecked();
        cboFilterGröße[1]->setEnabled(on);
        txtFilterGröße[1]->setEnabled(on);
        cboFilterGrößeTyp[1]->setEnabled(on);
    });
}

// Setting the partner fires its own signal and calls this again for the other index, but that ends
// at once. Choosing 1 in box 0 sets box 1 to 0; the nested call then sets box 0 to 1, which it
// already holds, so no further signal follows. An index of -1, no selection, is not passed on.
void SizeFilterFrame::cboFilterGröße_Click(int index)
{
    ZxTrap(
        "cboFilterGröße_Click", Module,
        [&] {
            const int chosen = cboFilterGröße[size_t(index)]->currentIndex();
            if (chosen >= 0)
                cboFilterGröße[size_t(1 - index)]->setCurrentIndex(1 - chosen);
        },
        index);
}

void SizeFilterFrame::loadSetup(const SetupSettings& setup)
{
    const SearchSetup& s = setup.Search;
    chkNullByte->setChecked(s.SkipEmptyFiles);
    const bool enabled[2] = {s.SizeFilterEnabled, s.SizeFilterEnabled2};
    // The second comparison lies in SetupSettings itself, while the other values of this frame lie
    // in Search.
    const int16_t relation[2] = {s.SizeFilterRelation, setup.SizeFilterRelation2};
    const SizeBoxSetup* limit[2] = {&s.SizeFilterLimit1, &s.SizeFilterLimit2};
    QCheckBox* const check[2] = {chkOptFilterGröße, chkOptFilterGröße2};
    // Filter 1 comes first, since clearing its check box would also clear that of filter 2. For
    // the comparisons the later one wins: stored values 0 and 0 end as 1 and 0, because setting
    // box 1 to 0 turns box 0 to 1.
    for (size_t i = 0; i < 2; ++i) {
        check[i]->setChecked(enabled[i]);
        cboFilterGröße[i]->setCurrentIndex(relation[i]);
        cboFilterGrößeTyp[i]->setCurrentIndex(limit[i]->UnitIndex);
        // Qt turns an index outside the list into -1; "Bytes" is then selected. This must precede
        // SetNumber, which judges the text by the limit of the current unit.
        if (cboFilterGrößeTyp[i]->currentIndex() < 0)
            cboFilterGrößeTyp[i]->setCurrentIndex(0);
        SizeUnitRule::SetNumber(txtFilterGröße[i], limit[i]->Text);
    }
}

void SizeFilterFrame::storeSetup(SetupSettings& setup) const
{
    SearchSetup& s = setup.Search;
    s.SkipEmptyFiles = chkNullByte->isChecked();
    s.SizeFilterEnabled = chkOptFilterGröße->isChecked();
    // The index is -1, 0 or 1, so the narrowing loses nothing.
    s.SizeFilterRelation = int16_t(cboFilterGröße[0]->currentIndex());
    // The braces fill the struct by position: the text, then the unit index.
    s.SizeFilterLimit1 = {txtFilterGröße[0]->text(), cboFilterGrößeTyp[0]->currentIndex()};
    s.SizeFilterEnabled2 = chkOptFilterGröße2->isChecked();
    setup.SizeFilterRelation2 = int16_t(cboFilterGröße[1]->currentIndex());
    s.SizeFilterLimit2 = {txtFilterGröße[1]->text(), cboFilterGrößeTyp[1]->currentIndex()};
}
