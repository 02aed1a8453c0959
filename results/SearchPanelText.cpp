/*
 * Turns the figures of a search into the label texts of its panel, once for the start, once for
 * each refresh, and separately for the progress of a single content comparison.
 */
#include "results/SearchPanelText.h"

#include "core/ValueText.h"
#include "platform/z_API_Helper_Functions.h"

SearchPanelTexts startPanelTexts(int64_t filesTotal)
{
    SearchPanelTexts texts;
    texts.Prozent = QStringLiteral("0 %");
    texts.Dauer = clockText(0);
    texts.Gesamt = QStringLiteral("0\\") + QString::number(filesTotal);
    texts.Dups = QStringLiteral("0");
    texts.Gruppen = QStringLiteral("0");
    return texts;
}

// Every field is filled here, unlike at the start, where Vergleiche stays empty.
SearchPanelTexts progressPanelTexts(const SearchProgress& progress)
{
    SearchPanelTexts texts;
    texts.Percent = progress.percent;
    texts.Prozent = QString::number(progress.percent) + QStringLiteral(" %");
    texts.Vergleiche = QString::number(progress.comparisons);
    texts.Dauer = clockText(progress.elapsedSeconds);
    texts.Gesamt = QString::number(progress.filesChecked) + QStringLiteral(" \\ ") + QString::number(progress.filesTotal);
    texts.Dups = QString::number(progress.duplicateFiles) + QStringLiteral(" (") + QString::number(progress.duplicatePercent)
                 + QStringLiteral(" %) (") + z_API_Helper_Functions::FormatByteSizeAuto(progress.duplicateBytes, true)
                 + u')';
    texts.Gruppen = QString::number(progress.groups);
    return texts;
}

QString CompareProgressText(int64_t done, int64_t total, const QLocale& locale)
{
    // Multiplying before the integer division keeps the percentage: 1 of 3 gives 100 / 3 = 33,
    // where 1 / 3 first would give 0. The result is cut, not rounded, so 999 of 1000 shows 99. A
    // total of zero shows 0 and avoids the division.
    const int64_t percent = total > 0 ? 100 * done / total : 0;
    return QStringLiteral("%1 %  ( %2 \\ %3 Bytes )")
        .arg(percent)
        .arg(locale.toString(static_cast<qlonglong>(done)), locale.toString(static_cast<qlonglong>(total)));
}
