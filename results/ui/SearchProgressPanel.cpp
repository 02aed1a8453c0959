#include "results/ui/SearchProgressPanel.h"

#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/RunControl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using z_Translate::TL;

namespace {

QLabel* valueLabel(const QString& text = QStringLiteral("-"))
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    // A long path must not widen the window.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

SearchProgressPanel::SearchProgressPanel(QWidget* parent)
    : QWidget(parent), pbrGesamt(new QProgressBar), lblProzent(new QLabel), lblDauer(valueLabel()),
      lblGesamt(valueLabel(QStringLiteral("- / -"))), lblAktuellerOrdner(valueLabel()), lblDups(valueLabel()),
      lblGruppen(valueLabel()), lblArchive(valueLabel()), lblVergleiche(valueLabel()), lblDatei1(valueLabel()),
      lblDatei2(valueLabel()), lblDateigroesse(valueLabel()), lblVergleichFortschritt(valueLabel()),
      lblFehlermeldung(valueLabel()),
      cmdStop{new QPushButton(TL(3663, "Abbrechen")), new QPushButton(TL(3661, "Pause")),
              new QPushButton(TL(4126, "Abbrechen"))},
      chkAnwendungspriorität(new QCheckBox(TL(3662, "Anwendungspriorität auf Niedrig setzen")))
{
    setObjectName(QStringLiteral("picInfo"));
    setAutoFillBackground(true);
    lblFehlermeldung->setWordWrap(true);
    lblFehlermeldung->setMinimumHeight(2 * fontMetrics().lineSpacing());
    pbrGesamt->setObjectName(QStringLiteral("pbrGesamt"));
    pbrGesamt->setRange(0, 100);
    pbrGesamt->setTextVisible(false);
    lblProzent->setObjectName(QStringLiteral("lblProzent"));
    for (size_t i = 0; i < cmdStop.size(); ++i) {
        cmdStop[i]->setObjectName(QStringLiteral("cmdStop%1").arg(i));
        cmdStop[i]->setAutoDefault(false);
        cmdStop[i]->setFocusPolicy(Qt::NoFocus);
        connect(cmdStop[i], &QPushButton::clicked, this, [this, i] { emit stopClicked(static_cast<int>(i)); });
    }
    cmdStop[SearchPanelButtons::ButtonSkip]->setEnabled(false);
    chkAnwendungspriorität->setObjectName(QStringLiteral("chkAnwendungsprioritaet"));
    chkAnwendungspriorität->setFocusPolicy(Qt::NoFocus);
    connect(chkAnwendungspriorität, &QCheckBox::clicked, this, &SearchProgressPanel::lowPriorityClicked);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    int row = 0;
    const auto addRow = [&](int text, const char* german, QWidget* value) {
        auto* caption = new QLabel(TL(text, german));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row++, 1);
    };
    auto* progress = new QWidget;
    auto* progressLine = new QHBoxLayout(progress);
    progressLine->setContentsMargins(0, 0, 0, 0);
    progressLine->addWidget(pbrGesamt, 1);
    progressLine->addWidget(lblProzent);
    addRow(3673, "Fortschritt :", progress);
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
    grid->addLayout(buttons, row++, 1);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    addRow(3670, "Dateivergleiche :", lblVergleiche);
    addRow(3669, "Vergleiche Datei :", lblDatei1);
    addRow(3668, "mit Datei :", lblDatei2);
    addRow(3665, "Dateigrösse :", lblDateigroesse);
    addRow(3667, "Fortschritt :", lblVergleichFortschritt);
    addRow(3666, "Info :", lblFehlermeldung);
    auto* skip = new QHBoxLayout;
    skip->addWidget(cmdStop[SearchPanelButtons::ButtonSkip]);
    skip->addStretch();
    grid->addLayout(skip, row++, 1);
    grid->setRowStretch(row, 1);
}

void SearchProgressPanel::ShowTexts(const SearchPanelTexts& texts)
{
    pbrGesamt->setValue(texts.Percent);
    lblProzent->setText(texts.Prozent);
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
    lblVergleichFortschritt->setText(QStringLiteral("-"));
    lblDateigroesse->setText(z_API_Helper_Functions::FormatByteSizeAuto(size, true));
    lblDatei1->setText(QStringLiteral("-"));
    lblDatei2->setText(QStringLiteral("-"));
    lblFehlermeldung->setText(message);
}

void SearchProgressPanel::ShowExtractionProgress(const QString& percent)
{
    lblVergleichFortschritt->setText(percent);
}
