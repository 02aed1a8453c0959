/*
 * Words a byte count as a whole percentage, rounded down, plus both counts in locale format; total
 * 0 gives 0 %.
 */
#include "search/ComparisonView.h"

QString CompareProgressText(int64_t done, int64_t total, const QLocale& locale)
{
    const int64_t percent = total > 0 ? 100 * done / total : 0;
    return QStringLiteral("%1 %  ( %2 \\ %3 Bytes )")
        .arg(percent)
        .arg(locale.toString(static_cast<qlonglong>(done)), locale.toString(static_cast<qlonglong>(total)));
}
