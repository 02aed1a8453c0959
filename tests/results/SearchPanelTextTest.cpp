/*
 * Checks the wording of the search progress: one test turns a filled SearchProgress into the
 * panel's texts, the other words the compared bytes of a running comparison with German digit
 * grouping.
 */
#include "tests/support/QStringPrinter.h"

#include "results/SearchPanelText.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchPanelText, ProgressWordsTheWalksFigures)
{
    SearchProgress progress;
    progress.percent = 37;
    progress.comparisons = 1234;
    // 3662 seconds, shown as 1:01:02: the hour is not padded, minutes and seconds are.
    progress.elapsedSeconds = 3600 + 62;
    progress.filesChecked = 370;
    progress.filesTotal = 1000;
    progress.duplicateFiles = 40;
    progress.duplicatePercent = 4;
    progress.duplicateBytes = 512;
    progress.groups = 12;

    const SearchPanelTexts texts = progressPanelTexts(progress);
    EXPECT_EQ(texts.Percent, 37);
    EXPECT_EQ(texts.Prozent, u"37 %"_qs);
    EXPECT_EQ(texts.Vergleiche, u"1234"_qs);
    EXPECT_EQ(texts.Dauer, u"1:01:02"_qs);
    EXPECT_EQ(texts.Gesamt, u"370 \\ 1000"_qs);
    EXPECT_EQ(texts.Dups, u"40 (4 %) (512 Bytes)"_qs);
    EXPECT_EQ(texts.Gruppen, u"12"_qs);
}

TEST(CompareProgress, TextShowsPercentAndGroupedCounts)
{
    // 3.7 of 10 million bytes, hence 37 %.
    EXPECT_EQ(CompareProgressText(3700000, 10000000, QLocale(QLocale::German)),
              QStringLiteral("37 %  ( 3.700.000 \\ 10.000.000 Bytes )"));
}

}  // namespace
