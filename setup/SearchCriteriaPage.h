#pragma once

#include "search/SearchTypes.h"
#include "setup/OptionPageWidget.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class SearchOptionsPage;

// Page 7 of the main window: the search criteria and the options that refine them, with the rules
// by which they enable one another and the read sizes of the content comparison.
class SearchCriteriaPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SearchCriteriaPage(QWidget* parent = nullptr);

    // The archive frame of page 2 follows the hard-link criterion.
    void setSearchOptions(SearchOptionsPage* page);

    void chkSuchKriterien_Click(int index);
    void chkIgnoreChars_Click();
    void txtCompareBuffer_Validate(int index);
    // Each read size checked and corrected as if the focus had left its box.
    void validateCompareBuffers();

    // The values (0, 1, 2) of the eight criterion boxes.
    SearchCriteria criteriaValues() const;
    void setCriteria(const SearchCriteria& criteria);

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QLabel* lblSuchmethode;
    kxFrame* fraSuchmethode;
    std::array<QCheckBox*, SearchCriterionCount> chkSuchKriterien{};
    kxFrame* fraOptionen;
    QCheckBox* chkIgnoreChars;
    QLineEdit* txtIgnoreChars;
    QCheckBox* chkZeitstempelIgnorieren;
    kxFrame* fraDateiinhalt;
    QCheckBox* chkIgnoreMP3Tags;
    QCheckBox* chkIgnoreExif;
    QCheckBox* chkCompareFileEndFirst;
    kxFrame* fraBlockgröße;
    // txtCompareBuffer(0..2): first, largest and growth read size; (3) the end block.
    std::array<QLineEdit*, 4> txtCompareBuffer{};
    // Label1(1) "Blockgröße:" and Label1(0) "Bytes" beside the end block.
    QLabel* lblEndBlock;
    QLabel* lblEndBlockUnit;

private:
    bool m_bInCriteriaClick = false;
    SearchOptionsPage* m_searchOptions = nullptr;
};
