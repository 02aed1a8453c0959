/*
 * Builds the page's controls in code and copies their values from and to a SetupSettings object.
 * The widgets hold the state between loadSetup and storeSetup, and this class keeps no second
 * copy. Both methods treat the same fields and then pass the object on to the size filter frame,
 * which handles its own part. Signals keep the archive size limit consistent, so a value set by
 * loadSetup has the same effect as one set by the user.
 */
#include "setup/SearchOptionsPage.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/Trap.h"
#include "setup/OptionControls.h"
#include "setup/SizeFilterFrame.h"
#include "setup/SizeUnitRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";

}  // namespace

// The controls are created without a parent. They get one when their layout is joined to that of a
// frame, and from then on Qt deletes them with it.
SearchOptionsPage::SearchOptionsPage(QWidget* parent)
    : OptionPageWidget(PageSearchOptions, parent),
      chkFilterverwendung(CheckBox(QStringLiteral("chkFilterverwendung"), 3803,
                                   QStringLiteral("Vor der Suche die Verwendung der Datei- und Ordnerfilter bestätigen"))),
      chkPrio(CheckBox(QStringLiteral("chkPrio"), 3556,
                       QStringLiteral("Während der Suche die Anwendungspriorität von Zorvex auf Niedrig setzen"))),
      chkAlleGruppenAufklappen(CheckBox(QStringLiteral("chkAlleGruppenAufklappen"), 3880,
                                        QStringLiteral("Nach der Suche alle Gruppen im Suchergebnis aufklappen"))),
      chkShowOwner(CheckBox(QStringLiteral("chkShowOwner"), 3879,
                            QStringLiteral("Dateibesitzer im Suchergebnis anzeigen (langsamer)"))),
      chkShowAttr(CheckBox(QStringLiteral("chkShowAttr"), 4006,
                           QStringLiteral("Dateiattribute im Suchergebnis anzeigen (langsamer)"))),
      chkShowHardlinks(CheckBox(QStringLiteral("chkShowHardlinks"), 4067,
                                QStringLiteral("Anzahl der Hardlinks im Suchergebnis anzeigen (langsamer)"))),
      txtTempFolder(new QLineEdit),
      chkZipSizeFilter(CheckBox(QStringLiteral("chkZipSizeFilter"), 4019,
                                QStringLiteral("Dateien ab der folgenden Größe nicht entpacken:"))),
      txtFilterGröße2(new QLineEdit(QStringLiteral("20"))),
      cboFilterGrößeTyp2(new QComboBox),
      sizeFilters(new SizeFilterFrame)
{
    kxFrame* run = AddFrame(content(), QStringLiteral("fraSuchoptionen"), 3967, QStringLiteral("Suchoptionen"));
    for (QCheckBox* box : {chkFilterverwendung, chkPrio, chkAlleGruppenAufklappen, chkShowOwner, chkShowAttr,
                           chkShowHardlinks})
        FrameLayout(run)->addWidget(box);

    // Kept in a member, unlike the frame above, because the hard-link criterion of another page
    // switches this frame on and off.
    fraArchivdateien =
        AddFrame(content(), QStringLiteral("fraArchivdateien"), 4036, QStringLiteral("Archivdateien"), true);
    QVBoxLayout* archives = FrameLayout(fraArchivdateien);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(Label(QStringLiteral("Label1"), 5, 4009, QStringLiteral("Inhalt von Archivdateien durchsuchen:")));
    const QString kinds[2] = {QStringLiteral("ZIP"), QStringLiteral("RAR")};
    // Both boxes carry the same object name, so a lookup needs the "Index" property as well: 0 for
    // ZIP, 1 for RAR, as in the array.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(kinds[i]);
        box->setObjectName(QStringLiteral("chkScanZIP"));
        box->setProperty("Index", i);
        chkScanZIP[size_t(i)] = box;
        scanRow->addWidget(box);
    }
    scanRow->addStretch();
    archives->addLayout(scanRow);
    archives->addWidget(Label(QStringLiteral("Label1"), 4, 4010, QStringLiteral("Temporärer Ordner zum Entpacken von Dateien:")));
    txtTempFolder->setObjectName(QStringLiteral("txtTempFolder"));
    // An empty box stands for the program's own scratch place below the system's temporary folder.
    txtTempFolder->setPlaceholderText(DefaultTempFolder());
    archives->addWidget(txtTempFolder);

    // Index 2 continues the 0 and 1 that SizeFilterFrame gives its own boxes of the same names.
    txtFilterGröße2->setObjectName(QStringLiteral("txtFilterGröße"));
    txtFilterGröße2->setProperty("Index", 2);
    cboFilterGrößeTyp2->setObjectName(QStringLiteral("cboFilterGrößeTyp"));
    cboFilterGrößeTyp2->setProperty("Index", 2);
    // The order matters: "MB" is selected only after Bind, so that the change signal reaches the
    // handler and lowers the number box to 3 digits. Selected earlier, it would leave the wider
    // limit in force under "MB". The preset "20" is short enough to survive.
    SizeUnitRule::FillUnits(cboFilterGrößeTyp2);
    SizeUnitRule::Bind(cboFilterGrößeTyp2, txtFilterGröße2);
    cboFilterGrößeTyp2->setCurrentIndex(2);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(chkZipSizeFilter);
    limitRow->addWidget(txtFilterGröße2);
    limitRow->addWidget(cboFilterGrößeTyp2);
    limitRow->addStretch();
    archives->addLayout(limitRow);
    content()->addWidget(sizeFilters);

    // Connecting runs nothing by itself, so the direct call brings the number and unit boxes in
    // line with the check box's starting state.
    connect(chkZipSizeFilter, &QCheckBox::stateChanged, this, &SearchOptionsPage::chkZipSizeFilter_Click);
    chkZipSizeFilter_Click();
}

// Changes only whether the two boxes can be used. Their values stay, and storeSetup writes them
// even while the limit is off.
void SearchOptionsPage::chkZipSizeFilter_Click()
{
    ZxTrap("chkZipSizeFilter_Click", Module, [&] {
        const bool on = chkZipSizeFilter->isChecked();
        cboFilterGrößeTyp2->setEnabled(on);
        txtFilterGröße2->setEnabled(on);
    });
}

void SearchOptionsPage::loadSetup(const SetupSettings& setup)
{
    const SearchSetup& s = setup.Search;
    chkPrio->setChecked(s.LowPriority);
    chkAlleGruppenAufklappen->setChecked(setup.ExpandAllGroups);
    chkShowOwner->setChecked(s.ShowOwner);
    chkShowAttr->setChecked(s.ShowAttributes);
    chkShowHardlinks->setChecked(s.ShowHardlinks);
    chkFilterverwendung->setChecked(s.ConfirmFilters);
    chkScanZIP[0]->setChecked(s.ScanZip);
    chkScanZIP[1]->setChecked(s.ScanRar);
    txtTempFolder->setText(s.TempFolder);
    chkZipSizeFilter->setChecked(s.ExtractSizeLimitEnabled);
    // The unit goes first because its change sets the length by which SetNumber judges the text.
    // With the box still at "MB", a stored "2048" in KB would be refused as longer than 3 digits;
    // after the switch to KB, 5 are allowed and it is taken. A refused text leaves the number as
    // it was.
    cboFilterGrößeTyp2->setCurrentIndex(s.ExtractSizeLimit.UnitIndex);
    SizeUnitRule::SetNumber(txtFilterGröße2, s.ExtractSizeLimit.Text);
    sizeFilters->loadSetup(setup);
}

void SearchOptionsPage::storeSetup(SetupSettings& setup) const
{
    SearchSetup& s = setup.Search;
    s.LowPriority = chkPrio->isChecked();
    setup.ExpandAllGroups = chkAlleGruppenAufklappen->isChecked();
    s.ShowOwner = chkShowOwner->isChecked();
    s.ShowAttributes = chkShowAttr->isChecked();
    s.ShowHardlinks = chkShowHardlinks->isChecked();
    s.ConfirmFilters = chkFilterverwendung->isChecked();
    s.ScanZip = chkScanZIP[0]->isChecked();
    s.ScanRar = chkScanZIP[1]->isChecked();
    // An empty box is stored as empty: text() does not return the placeholder, so the default
    // folder shown there never enters the settings as a fixed path.
    s.TempFolder = txtTempFolder->text();
    s.ExtractSizeLimitEnabled = chkZipSizeFilter->isChecked();
    s.ExtractSizeLimit.UnitIndex = cboFilterGrößeTyp2->currentIndex();
    s.ExtractSizeLimit.Text = txtFilterGröße2->text();
    sizeFilters->storeSetup(setup);
}
