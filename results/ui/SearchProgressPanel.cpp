/*
 * Builds the search panel row by row and writes the running figures into its labels. ShowTexts
 * fills the upper block with the figures of the whole search, while the pair, progress and
 * extraction methods fill the lower block about the current comparison. Extraction borrows the
 * comparison's labels, so the latest caller decides what they show. Clicks leave as signals, and
 * nothing here changes the state of the search.
 */
#include "results/ui/SearchProgressPanel.h"

#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/RunControl.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using z_Translate::TL;

// The place of a button in cmdStop is the index that stopClicked reports, so the three entries
// must keep the order of the SearchPanelButtons constants used below.
SearchProgressPanel::SearchProgressPanel(QWidget* parent)
    : ProgressPanel(QStringLiteral("picInfo"), parent), pbrGesamt(progressBar(QStringLiteral("pbrGesamt"))),
      lblProzent(new QLabel), lblDauer(valueLabel()), lblGesamt(valueLabel(QStringLiteral("- / -"))),
      lblAktuellerOrdner(valueLabel()), lblDups(valueLabel()), lblGruppen(valueLabel()), lblArchive(valueLabel()),
      lblVergleiche(valueLabel()), lblDatei1(valueLabel()), lblDatei2(valueLabel()), lblDateigroesse(valueLabel()),
      lblVergleichFortschritt(valueLabel()), lblFehlermeldung(valueLabel()),
      cmdStop{panelButton(QStringLiteral("cmdStop0"), TL(3663, "Abbrechen")),
              panelButton(QStringLiteral("cmdStop1"), TL(3661, "Pause")),
              panelButton(QStringLiteral("cmdStop2"), TL(4126, "Abbrechen"))},
      chkAnwendungspriorität(new QCheckBox(TL(3662, "Anwendungspriorität auf Niedrig setzen")))
{
    lblFehlermeldung->setWordWrap(true);
    // Reserves two text lines from the start, so a message that wraps once does not push the
    // layout about. A line spacing of 16 pixels gives 32.
    lblFehlermeldung->setMinimumHeight(2 * fontMetrics().lineSpacing());
    lblProzent->setObjectName(QStringLiteral("lblProzent"));
    // The index is captured by value, as the loop variable is gone when a click arrives.
    for (size_t i = 0; i < cmdStop.size(); ++i)
        connect(cmdStop[i], &QPushButton::clicked, this, [this, i] { emit stopClicked(static_cast<int>(i)); });
    // Skip starts disabled and no method of this class enables it, so that is left to the user of
    // the public button array.
    cmdStop[SearchPanelButtons::ButtonSkip]->setEnabled(false);
    chkAnwendungspriorität->setObjectName(QStringLiteral("chkAnwendungsprioritaet"));
    // Without a focus policy the box takes no keyboard focus, neither by click nor by Tab.
    chkAnwendungspriorität->setFocusPolicy(Qt::NoFocus);
    // The clicked signal answers the user alone. Setting the box from code does not emit it, as
    // toggled would.
    connect(chkAnwendungspriorität, &QCheckBox::clicked, this, &SearchProgressPanel::lowPriorityClicked);

    // Rows appear in the order of these calls, and finishRows closes the list, so a new row
    // belongs before it.
    addProgressRow(3673, "Fortschritt :", pbrGesamt, lblProzent);
    addRow(3674, "Dauer :", lblDauer);
    addRow(3672, "Aktuelle Datei :", lblGesamt);
    addRow(3664, "Aktueller Ordner :", lblAktuellerOrdner);
    addRow(3671, "Gefundene Duplikate :", lblDups);
    addRow(4002, "Gruppen :", lblGruppen);
    addRow(4039, "Durchsuchte Archive :", lblArchive);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdStop[SearchPanelButtons::ButtonCancel]);
    buttons->addWidget(cmdStop[SearchPanelButtons::ButtonPause]);
    buttons->addSpacing(12);
    buttons->addWidget(chkAnwendungspriorität);
    buttons->addStretch();
    addValueRow(buttons);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addWideRow(line);
    addRow(3670, "Dateivergleiche :", lblVergleiche);
    addRow(3669, "Vergleiche Datei :", lblDatei1);
    addRow(3668, "mit Datei :", lblDatei2);
    addRow(3665, "Dateigrösse :", lblDateigroesse);
    addRow(3667, "Fortschritt :", lblVergleichFortschritt);
    addRow(3666, "Info :", lblFehlermeldung);
    auto* skip = new QHBoxLayout;
    skip->addWidget(cmdStop[SearchPanelButtons::ButtonSkip]);
    skip->addStretch();
    addValueRow(skip);
    finishRows();
}

void SearchProgressPanel::ShowTexts(const SearchPanelTexts& texts)
{
    pbrGesamt->setValue(texts.Percent);
    lblProzent->setText(texts.Prozent);
    // A null text means no new figure and leaves the label as it is. An empty but non-null text
    // would clear it.
    if (!texts.Vergleiche.isNull())
        lblVergleiche->setText(texts.Vergleiche);
    lblDauer->setText(texts.Dauer);
    lblGesamt->setText(texts.Gesamt);
    lblDups->setText(texts.Dups);
    lblGruppen->setText(texts.Gruppen);
}

void SearchProgressPanel::ShowPaused(bool paused)
{
    QPushButton* button = cmdStop[SearchPanelButtons::ButtonPause];
    button->setText(paused ? TL(3692, "Fortsetzen") : TL(3693, "Anhalten"));
    QFont font = button->font();
    font.setBold(paused);
    button->setFont(font);
}

void SearchProgressPanel::ShowPair(std::string_view path1, std::string_view path2, int64_t size1)
{
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    lblDatei1->setText(QString::fromUtf8(path1.data(), static_cast<qsizetype>(path1.size())));
    lblDatei2->setText(QString::fromUtf8(path2.data(), static_cast<qsizetype>(path2.size())));
    lblDateigroesse->setText(z_API_Helper_Functions::FormatByteSizeAuto(size1, true));
}

void SearchProgressPanel::ShowProgress(int64_t done, int64_t total)
{
    lblVergleichFortschritt->setText(CompareProgressText(done, total));
}

void SearchProgressPanel::ShowIdle()
{
    lblVergleichFortschritt->setText(QStringLiteral("-"));
}

void SearchProgressPanel::ShowExtraction(const QString& message, int64_t size)
{
    // The pair and progress of the last comparison no longer apply while an archive is extracted,
    // so dashes replace them. The size label now shows the extraction's size, and the message
    // stays until something else writes to that label.
    lblVergleichFortschritt->setText(QStringLiteral("-"));
    lblDateigroesse->setText(z_API_Helper_Functions::FormatByteSizeAuto(size, true));
    lblDatei1->setText(QStringLiteral("-"));
    lblDatei2->setText(QStringLiteral("-"));
    lblFehlermeldung->setText(message);
}

void SearchProgressPanel::ShowExtractionProgress(const QString& percent)
{
    // Uses the label of the comparison progress, so the next ShowProgress or ShowIdle overwrites
    // it.
    lblVergleichFortschritt->setText(percent);
}
