#pragma once

#include "search/SearchProgressView.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// The search panel's texts, worded from the engine's figures.
struct SearchPanelTexts {
    int32_t Percent = 0;  // pbrGesamt
    QString Prozent;      // lblProzent, also put before the window title
    QString Vergleiche;   // lblVergleiche
    QString Dauer;        // lblDauer
    QString Gesamt;       // lblGesamt
    QString Dups;         // lblDups
    QString Gruppen;      // lblGruppen
};

// The panel as a search starts: nothing checked of filesTotal; lblVergleiche is left as it is.
SearchPanelTexts startPanelTexts(int64_t filesTotal);
// The panel at a progress refresh of the walk.
SearchPanelTexts progressPanelTexts(const SearchProgress& progress);

// The progress label of a content comparison: "NN %  ( done \ total Bytes )" with the locale's digit
// grouping.
QString CompareProgressText(int64_t done, int64_t total, const QLocale& locale = QLocale());
