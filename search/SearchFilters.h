#pragma once

#include "search/SearchSetup.h"
#include "search/modFilter.h"

#include <QString>
#include <functional>

// Builds the run's filters from the filter pages. When the set-up asks for it and a filter would
// act, `confirmUseFilters` is asked "Sollen die Datei- und Ordnerfilter bei der Suche verwendet
// werden?"; false (No) switches every filter off for this run. A failing step (a size box that holds
// no number) is reported and the steps after it are skipped.
FilterSet Init_FilterOptionen(SearchSetup& setup, const std::function<bool()>& confirmUseFilters);

// Appends a folder to the folder filter as an exact path, as given (no variables expanded); `Use`
// and `Mode` stay.
void AddFolderFilter(FilterSet& filters, const QString& folder);

// The folder-filter entries a first start sets up: the pseudo file systems and the trash folders.
QStringList DefaultFolderFilterEntries();
