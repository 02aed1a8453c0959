#pragma once

#include "search/SearchSetup.h"
#include "search/SearchTypes.h"

#include <QString>
#include <vector>

class ArchiveScratchFolder;

// The read sizes of the content comparison as the settings give them.
struct CompareBufferSizes {
    int32_t Initial = 0;
    int32_t Largest = 0;
    int32_t Growth = 0;
};

struct ExtractSizeLimit {
    bool Enabled = false;
    int64_t Bytes = 0;
};

struct IgnoreChars {
    bool Enabled = false;
    std::vector<QChar> Chars;  // distinct, in order of first occurrence
};

// The options of one run. A default-constructed value is that of a freshly loaded result window
// (0, False, empty): the fields a failed derivation did not reach keep these values.
struct SearchParameters {
    SearchCriteria Criteria{};
    int32_t GroupMode = GroupByNone;
    ResultCellFlags CellFlags;
    QString DateFormat;
    int16_t DifferentSourceFoldersOnly = 0;
    bool ScanZip = false;
    bool ScanRar = false;
    QString ArchiveTempFolder;  // ends with "/"; empty when neither archive scan is on
    ::ExtractSizeLimit ExtractSizeLimit;
    bool SkipEmptyFiles = false;
    bool SkipJunctions = false;
    bool IgnoreMp3Tags = false;
    bool IgnoreExif = false;
    bool IgnoreTime = false;
    ::IgnoreChars IgnoreChars;
    bool ShowOwner = false;
    bool ShowAttributes = false;
    bool ShowHardlinks = false;
    ::CompareBufferSizes CompareBufferSizes;
    int32_t EndBlockSize = 0;

    bool Has(SearchCriterion criterion) const { return Criteria[criterion] != 0; }
};

int32_t DeriveGroupMode(const SearchCriteria& criteria);
ResultCellFlags DeriveResultCellFlags(const SearchCriteria& criteria, int32_t groupMode, bool ignoreTime,
                                      bool ignoreMp3Tags, bool ignoreExif);
::IgnoreChars ParseIgnoreChars(bool enabled, const QString& text);

// A size box read as a signed 32-bit whole number times its unit, formed in signed 32-bit arithmetic.
// An empty box first gets `emptyText` written into it, as the window shows it afterwards.
// Throws ZxError 13 for a text that is no number and 6 for a value out of range.
int64_t SizeBoxBytes(SizeBoxSetup& box, const QString& emptyText);

// Copies the set-up into the run's parameters and derives the rest. With an archive scan on, the
// scratch folder for extracted members is prepared in `scratch`. A failing step is reported and the
// steps after it are skipped.
SearchParameters Init_Variablen(SearchSetup& setup, ArchiveScratchFolder& scratch);
