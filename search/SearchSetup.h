#pragma once

#include "search/SearchTypes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One entry of a filter list on the set-up pages: its text and its check mark.
struct FilterListEntry {
    QString Text;
    bool Checked = false;
};

// One filter page (files or folders) as the main window holds it.
struct FilterPageSetup {
    bool Use = false;                  // the page frame's check box
    std::vector<FilterListEntry> Entries;
    bool IncludeMode = false;          // the first option button: only matching items are searched
    bool CaseSensitive = false;
    bool WildcardsAsText = false;
};

// A size box with its unit box (0 Bytes, 1 KB, 2 MB).
struct SizeBoxSetup {
    QString Text;
    int32_t UnitIndex = 0;
};

// The search set-up that the main window holds and the settings file and profiles persist: the values
// of its option controls as they stand, before any derivation. Defaults are those of a fresh settings
// file.
struct SearchSetup {
    SearchCriteria Criteria{};
    QString DateFormat = QStringLiteral("dd/mm/yyyy");
    int16_t DifferentSourceFoldersOnly = 0;
    bool ScanZip = false;
    bool ScanRar = false;
    QString TempFolder;                // empty: the user's cache folder
    bool ExtractSizeLimitEnabled = false;
    SizeBoxSetup ExtractSizeLimit{QStringLiteral("20"), 2};
    bool SkipEmptyFiles = false;
    bool SkipJunctions = true;
    bool IgnoreMp3Tags = false;
    bool IgnoreExif = false;
    bool IgnoreTime = false;
    bool IgnoreCharsEnabled = false;
    QString IgnoreCharsText;
    bool ShowOwner = false;
    bool ShowAttributes = false;
    bool ShowHardlinks = false;
    // Initial, largest and growth read size, then the end block size.
    std::array<QString, 4> CompareBuffer{QStringLiteral("10000"), QStringLiteral("100000"),
                                         QStringLiteral("10000"), QStringLiteral("100000")};
    bool CompareFileEndFirst = true;
    bool LowPriority = false;

    FilterPageSetup FileFilter;
    FilterPageSetup FolderFilter;
    bool FolderFilterKeepSubfolders = false;
    bool IgnoreHardlinks = false;
    bool SizeFilterEnabled = false;
    int16_t SizeFilterRelation = 0;    // 0 smaller, 1 larger
    SizeBoxSetup SizeFilterLimit1{QStringLiteral("0"), 0};
    bool SizeFilterEnabled2 = false;
    SizeBoxSetup SizeFilterLimit2{QStringLiteral("0"), 0};
    bool ConfirmFilters = false;       // ask before the search whether the filters shall be used
};

// The temp folder the set-up proposes when its box is empty.
QString DefaultTempFolder();
