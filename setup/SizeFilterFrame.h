#pragma once

#include "persistence/SetupSettings.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class kxFrame;

// The frame "Dateigröße" of page 2: leaving out empty files and the two size filters. Size filter 2
// can be on only while filter 1 is; the two comparisons are always opposite.
class SizeFilterFrame : public QWidget {
    Q_OBJECT
public:
    explicit SizeFilterFrame(QWidget* parent = nullptr);

    void chkOptFilterGröße_Click();
    void chkOptFilterGröße2_Click();
    // cboFilterGröße(index) changed: the other one takes the opposite comparison.
    void cboFilterGröße_Click(int index);

    // The frame's part of the settings: NullByte, then section "FilterGrösse" key by key.
    void loadSetup(const SetupSettings& setup);
    void storeSetup(SetupSettings& setup) const;

    kxFrame* fraDateigröße;
    QCheckBox* chkNullByte;
    QCheckBox* chkOptFilterGröße;
    // Has no caption of its own: it stands below filter 1's check box.
    QCheckBox* chkOptFilterGröße2;
    // (0) filter 1, (1) filter 2: comparison (0 "kleiner", 1 "größer"), number and unit.
    std::array<QComboBox*, 2> cboFilterGröße{};
    std::array<QLineEdit*, 2> txtFilterGröße{};
    std::array<QComboBox*, 2> cboFilterGrößeTyp{};
};
