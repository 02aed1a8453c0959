/*
 * Builds the page where the user picks which file properties make two files duplicates, and keeps
 * dependent options in step with that choice. Each criterion box reports to
 * chkSuchKriterien_Click, which enables or clears the date, name and content options and makes the
 * hardlink criterion exclude most others. That method also reaches into the search options page
 * once setSearchOptions has supplied it. The four buffer sizes are corrected as the user leaves a
 * box or through validateCompareBuffers. loadSetup must set the criteria before the options,
 * because a criterion change clears some of them.
 */
#include "setup/SearchCriteriaPage.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "setup/OptionControls.h"
#include "setup/SearchOptionsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";

// One row per criterion, and its position is the criterion's index in the boxes and in
// SearchCriteria. A TipId of 0 means the box gets no tip.
struct CriterionText {
    int32_t TextId;
    const char* Caption;
    int32_t TipId;
    const char* Tip;
};
constexpr CriterionText Criteria[SearchCriterionCount] = {
    {3577, "Dateiname", 3868, "Dateiname ohne Dateiendung"},
    {3576, "Dateiendung", 3876, "z.b.: .txt"},
    {3575, "Dateigröße", 0, ""},
    {3574, "Dateiinhalt (Byte für Byte)", 3867, "Byte für Byte"},
    {3573, "Änderungsdatum", 0, ""},
    {3572, "Erstellungsdatum", 0, ""},
    {3571, "Dateiattribute", 0, ""},
    {4066, "Hardlink", 0, ""},
};

// What a box left empty or at 0 gets back.
constexpr int32_t CompareBufferFallback[4] = {50000, 500000, 50000, 100000};
// The largest number with seven digits, matching the length of 7 given to MakeNumberBox. Change
// both together.
constexpr int32_t LargestCompareBuffer = 9999999;


// The box's number as the program reads one: 0 when it is none.
qint64 NumberIn(const QLineEdit* box)
{
    // Text such as "12a", an empty box or a number beyond 64 bits fails to convert and counts as
    // 0, which the validation then treats as missing.
    bool ok = false;
    const qint64 value = box->text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// A partially checked box counts as on, unlike with isChecked().
bool IsOn(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked;
}

}  // namespace

SearchCriteriaPage::SearchCriteriaPage(QWidget* parent) : OptionPageWidget(PageSearchCriteria, parent)
{
    lblSuchmethode = Label(QStringLiteral("lblSuchmethode"), -1, 3581,
                           QStringLiteral("Die Suche nach Duplikaten mit den folgenden Dateieigenschaften durchführen:"));
    content()->addWidget(lblSuchmethode);

    fraSuchmethode = AddFrame(content(), QStringLiteral("fraSuchmethode"), 3932, QStringLiteral("Suchmethode"));
    auto* criteriaGrid = new QGridLayout;
    FrameLayout(fraSuchmethode)->addLayout(criteriaGrid);
    for (int i = 0; i < SearchCriterionCount; ++i) {
        const CriterionText& text = Criteria[i];
        QCheckBox* box = CheckBox(QStringLiteral("chkSuchKriterien"), text.TextId, QString::fromUtf8(text.Caption));
        box->setProperty("Index", i);
        // The tag carries both text numbers, for example "3577T3868" for the file name. Without a
        // tip the tag made by CheckBox stays.
        if (text.TipId) {
            box->setToolTip(QString::fromUtf8(text.Tip));
            box->setProperty(z_Translate::TagProperty, QStringLiteral("%1T%2").arg(text.TextId).arg(text.TipId));
        }
        chkSuchKriterien[size_t(i)] = box;
        // Fills the grid column by column, four boxes high: index 5 lands in row 1 of the second
        // column.
        criteriaGrid->addWidget(box, i % 4, i / 4);
        connect(box, &QCheckBox::stateChanged, this, [this, i] { chkSuchKriterien_Click(i); });
    }

    fraOptionen = AddFrame(content(), QStringLiteral("fraOptionen"), 3580, QStringLiteral("Optionen"));
    chkIgnoreChars = CheckBox(QStringLiteral("chkIgnoreChars"), 4007,
                              QStringLiteral("Folgende Zeichen beim Vergleichen der Dateinamen ignorieren:"));
    txtIgnoreChars = new QLineEdit;
    txtIgnoreChars->setObjectName(QStringLiteral("txtIgnoreChars"));
    chkZeitstempelIgnorieren = CheckBox(QStringLiteral("chkZeitstempelIgnorieren"), 3881, QStringLiteral("Uhrzeit ignorieren"));
    auto* ignoreRow = new QHBoxLayout;
    ignoreRow->addWidget(chkIgnoreChars);
    ignoreRow->addWidget(txtIgnoreChars, 1);
    FrameLayout(fraOptionen)->addLayout(ignoreRow);
    FrameLayout(fraOptionen)->addWidget(chkZeitstempelIgnorieren);
    connect(chkIgnoreChars, &QCheckBox::stateChanged, this, &SearchCriteriaPage::chkIgnoreChars_Click);

    fraDateiinhalt = AddFrame(content(), QStringLiteral("fraDateiinhalt"), 4008, QStringLiteral("Dateiinhalt"), true);
    chkIgnoreMP3Tags = CheckBox(QStringLiteral("chkIgnoreMP3Tags"), 3578, QStringLiteral("ID3-Tags von MP3-Dateien ignorieren"));
    chkIgnoreExif = CheckBox(QStringLiteral("chkIgnoreExif"), 4003, QStringLiteral("Exif-Daten von JPEG-Dateien ignorieren"));
    chkCompareFileEndFirst = CheckBox(QStringLiteral("chkCompareFileEndFirst"), 4001,
                                      QStringLiteral("Zuerst einen Datenblock am Ende der Dateien vergleichen"));
    chkCompareFileEndFirst->setChecked(true);
    QVBoxLayout* contentOptions = FrameLayout(fraDateiinhalt);
    contentOptions->addWidget(chkIgnoreMP3Tags);
    contentOptions->addWidget(chkIgnoreExif);
    contentOptions->addWidget(chkCompareFileEndFirst);

    // Texts shown until loadSetup replaces them. Index 0 is the start value, 1 the maximum, 2 the
    // step and 3 the block at the end of the file.
    static const char* const Designs[4] = {"10000", "100000", "10000", "100000"};
    for (int k = 0; k < 4; ++k) {
        auto* box = new QLineEdit(QString::fromLatin1(Designs[k]));
        box->setObjectName(QStringLiteral("txtCompareBuffer"));
        box->setProperty("Index", k);
        MakeNumberBox(box, 7);
        connect(box, &QLineEdit::editingFinished, this, [this, k] { txtCompareBuffer_Validate(k); });
        txtCompareBuffer[size_t(k)] = box;
    }
    lblEndBlock = Label(QStringLiteral("Label1"), 1, 4004, QStringLiteral("Blockgröße:"));
    lblEndBlockUnit = Label(QStringLiteral("Label1"), 0, 3927, QStringLiteral("Bytes"));
    auto* endRow = new QHBoxLayout;
    endRow->setContentsMargins(20, 0, 0, 0);
    endRow->addWidget(lblEndBlock);
    // Box 3 stands here next to the end block option, while boxes 0 to 2 go into the read buffer
    // frame below.
    endRow->addWidget(txtCompareBuffer[3]);
    endRow->addWidget(lblEndBlockUnit);
    endRow->addStretch();
    contentOptions->addLayout(endRow);

    fraBlockgröße = AddFrame(contentOptions, QStringLiteral("fraBlockgroesse"), 3900,
                             QStringLiteral("Blockgröße des Lesepuffers"), true);
    auto* sizes = new QGridLayout;
    struct SizeRow {
        int32_t Label, LabelText, Unit, UnitText;
        const char* German;
    };
    const SizeRow rows[3] = {{16, 3901, 14, 3927, "Startwert:"}, {18, 3902, 17, 3926, "Maximalwert:"},
                             {20, 3903, 19, 3925, "Schrittgröße:"}};
    for (int k = 0; k < 3; ++k) {
        sizes->addWidget(Label(QStringLiteral("Label1"), rows[k].Label, rows[k].LabelText, QString::fromUtf8(rows[k].German)),
                         k, 0);
        sizes->addWidget(txtCompareBuffer[size_t(k)], k, 1);
        sizes->addWidget(Label(QStringLiteral("Label1"), rows[k].Unit, rows[k].UnitText, QStringLiteral("Bytes")), k, 2);
    }
    sizes->setColumnStretch(3, 1);
    FrameLayout(fraBlockgröße)->addLayout(sizes);

    // No signal has fired yet, so both handlers are called once to set the enabled states. The
    // modified date is passed because only the two date criteria make the handler update the time
    // option as well.
    chkIgnoreChars_Click();
    chkSuchKriterien_Click(CriterionModified);
}

// The pointer is only stored; the archive options follow at the next criterion change. While it is
// null, the handler skips that part.
void SearchCriteriaPage::setSearchOptions(SearchOptionsPage* page)
{
    m_searchOptions = page;
}

// Works in two stages. The first derives the dependent options from the present ticks and runs on
// every call, nested ones too. The second enforces the exclusion between hardlink and the other
// criteria and runs only in the outermost call.
void SearchCriteriaPage::chkSuchKriterien_Click(int i)
{
    ZxTrap(
        "chkSuchKriterien_Click", Module,
        [&] {
            const auto box = [this](int n) { return chkSuchKriterien[size_t(n)]; };
            if (i == CriterionModified || i == CriterionCreated) {
                // Ignoring the time of day needs at least one date criterion, so the option stays
                // available until both are off. It is cleared before it is disabled, so no tick
                // remains that the user cannot remove.
                const bool dated = IsOn(box(CriterionModified)) || IsOn(box(CriterionCreated));
                if (!dated)
                    chkZeitstempelIgnorieren->setChecked(false);
                chkZeitstempelIgnorieren->setEnabled(dated);
            }
            const bool contentOn = IsOn(box(CriterionContent));
            fraDateiinhalt->SetEnabled(contentOn);
            // These two lose their ticks when content comparison goes off. The end block option
            // further down is only disabled and keeps its tick.
            for (QCheckBox* option : {chkIgnoreMP3Tags, chkIgnoreExif}) {
                option->setEnabled(contentOn);
                if (!contentOn)
                    option->setChecked(false);
            }
            fraBlockgröße->SetEnabled(contentOn);
            for (QWidget* control : std::initializer_list<QWidget*>{chkCompareFileEndFirst, txtCompareBuffer[3],
                                                                     lblEndBlockUnit, lblEndBlock})
                control->setEnabled(contentOn);
            // Dropped on every criterion change, not just when the name criterion goes off. Code
            // that sets criteria must therefore restore this tick afterwards, as loadSetup does.
            // The characters typed in the text box are kept.
            chkIgnoreChars->setChecked(false);
            chkIgnoreChars->setEnabled(IsOn(box(CriterionName)));

            if (m_bInCriteriaClick)
                return;
            // The setChecked calls below emit stateChanged at once and re-enter this method. The
            // flag stops those calls after the first stage, so the two exclusion branches cannot
            // undo each other.
            m_bInCriteriaClick = true;
            if (i == CriterionHardlink) {
                const bool hardlink = IsOn(box(CriterionHardlink));
                // The range leaves out name and extension, which can be combined with hardlink.
                // When hardlink goes off, the boxes become available again but stay unticked.
                for (int n = CriterionSize; n <= CriterionAttributes; ++n) {
                    box(n)->setChecked(false);
                    box(n)->setEnabled(!hardlink);
                }
                if (m_searchOptions) {
                    m_searchOptions->fraArchivdateien->SetEnabled(!hardlink);
                    if (hardlink)
                        for (QCheckBox* scan : m_searchOptions->chkScanZIP)
                            scan->setChecked(false);
                }
            } else {
                // Changing a criterion from size onwards drops the hardlink tick; name and
                // extension leave it alone.
                if (i > CriterionExtension)
                    box(CriterionHardlink)->setChecked(false);
                // The nested call for the hardlink box ended at the guard, so the archive frame
                // has to be released here.
                if (!IsOn(box(CriterionHardlink)) && m_searchOptions)
                    m_searchOptions->fraArchivdateien->SetEnabled(true);
            }
            m_bInCriteriaClick = false;
        },
        i);
}

void SearchCriteriaPage::chkIgnoreChars_Click()
{
    ZxTrap("chkIgnoreChars_Click", Module, [&] { txtIgnoreChars->setEnabled(chkIgnoreChars->isChecked()); });
}

void SearchCriteriaPage::txtCompareBuffer_Validate(int k)
{
    ZxTrap(
        "txtCompareBuffer_Validate", Module,
        [&] {
            // A stored value can be anything: below 1 it gets the fallback, above the seven digits a
            // box holds the largest it can hold.
            QLineEdit* box = txtCompareBuffer[size_t(k)];
            if (NumberIn(box) <= 0)
                box->setText(QString::number(CompareBufferFallback[k]));
            else if (NumberIn(box) > LargestCompareBuffer)
                box->setText(QString::number(LargestCompareBuffer));
            // Read after the edited box has been corrected, so a new maximum counts at once. With
            // a maximum of 20000 and a start value of 50000, the start value becomes 20000; the
            // step is capped in the same way. Box 3 is not compared with the maximum.
            const qint64 largest = NumberIn(txtCompareBuffer[1]);
            if (largest < NumberIn(txtCompareBuffer[0]))
                txtCompareBuffer[0]->setText(txtCompareBuffer[1]->text());
            if (largest < NumberIn(txtCompareBuffer[2]))
                txtCompareBuffer[2]->setText(txtCompareBuffer[1]->text());
        },
        k);
}

// Setting text from code does not emit editingFinished, so values that were not typed by the user
// reach the check through this call.
void SearchCriteriaPage::validateCompareBuffers()
{
    for (int k = 0; k < int(txtCompareBuffer.size()); ++k)
        txtCompareBuffer_Validate(k);
}

// Index i means the same criterion in the boxes and in the result, so the order of the Criteria
// table must match that of SearchCriteria.
SearchCriteria SearchCriteriaPage::criteriaValues() const
{
    SearchCriteria values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = uint8_t(CheckValue(chkSuchKriterien[i]));
    return values;
}

// Each box that changes runs chkSuchKriterien_Click before the next is set, so later entries win.
// Starting with all boxes off, if size and hardlink are both stored as on, size is ticked first
// and then cleared when hardlink follows.
void SearchCriteriaPage::setCriteria(const SearchCriteria& criteria)
{
    for (size_t i = 0; i < criteria.size(); ++i)
        SetCheckValue(chkSuchKriterien[i], criteria[i]);
}

void SearchCriteriaPage::loadSetup(const SetupSettings& setup)
{
    const SearchSetup& s = setup.Search;
    // Must come first: the click handler clears the ignore options when a criterion changes, and
    // would wipe the stored values if they were set before it.
    setCriteria(s.Criteria);
    chkIgnoreMP3Tags->setChecked(s.IgnoreMp3Tags);
    chkIgnoreExif->setChecked(s.IgnoreExif);
    chkIgnoreChars->setChecked(s.IgnoreCharsEnabled);
    txtIgnoreChars->setText(s.IgnoreCharsText);
    chkCompareFileEndFirst->setChecked(s.CompareFileEndFirst);
    chkZeitstempelIgnorieren->setChecked(s.IgnoreTime);
    // The stored text goes in unchanged; txtCompareBuffer_Validate does not run here.
    for (size_t k = 0; k < txtCompareBuffer.size(); ++k)
        txtCompareBuffer[k]->setText(s.CompareBuffer[k]);
}

// Buffer sizes are saved as the text in the boxes, without conversion or check, so what loadSetup
// gets back is exactly what was shown.
void SearchCriteriaPage::storeSetup(SetupSettings& setup) const
{
    SearchSetup& s = setup.Search;
    s.Criteria = criteriaValues();
    s.IgnoreMp3Tags = chkIgnoreMP3Tags->isChecked();
    s.IgnoreExif = chkIgnoreExif->isChecked();
    s.IgnoreCharsEnabled = chkIgnoreChars->isChecked();
    s.IgnoreCharsText = txtIgnoreChars->text();
    s.CompareFileEndFirst = chkCompareFileEndFirst->isChecked();
    s.IgnoreTime = chkZeitstempelIgnorieren->isChecked();
    for (size_t k = 0; k < txtCompareBuffer.size(); ++k)
        s.CompareBuffer[k] = txtCompareBuffer[k]->text();
}
