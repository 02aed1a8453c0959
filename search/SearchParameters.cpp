/*
 * Derives the options of one run from the set-up. Init_Variablen works in order of dependence: the
 * criteria give the group mode, and both, together with the ignore switches, give the cell flags
 * at the end. A box that does not hold a usable number throws a ZxError, which ends the derivation
 * inside ZxTrap; the values set before it are still returned. The set-up is changed too, since
 * SizeBoxBytes writes the default into an empty box.
 */
#include "search/SearchParameters.h"

#include "core/Trap.h"
#include "core/ZxError.h"
#include "search/ArchiveScratchFolder.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace {

constexpr int32_t VbTypeMismatch = 13;
constexpr int32_t VbOverflow = 6;

int32_t BoxNumber(const QString& text, const char* source)
{
    bool ok = false;
    // An empty text, a decimal fraction or a number beyond 64 bits fails here as a type mismatch;
    // 3000000000 parses and is reported as an overflow below.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ZxError(VbTypeMismatch, QString::fromUtf8(source), QStringLiteral("Type mismatch"));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ZxError(VbOverflow, QString::fromUtf8(source), QStringLiteral("Overflow"));
    return static_cast<int32_t>(value);
}

}  // namespace

QString DefaultTempFolder()
{
    return ArchiveScratchFolder::DefaultBase();
}

// The first match wins, so the order is the priority: name with size groups by name, and content
// without name or extension groups by size.
int32_t DeriveGroupMode(const SearchCriteria& c)
{
    if (c[CriterionName] && c[CriterionExtension])
        return GroupByName;
    if (c[CriterionName])
        return GroupByBaseName;
    if (c[CriterionExtension])
        return GroupByExtension;
    if (c[CriterionSize] || c[CriterionContent])
        return GroupBySize;
    if (c[CriterionModified])
        return GroupByModified;
    if (c[CriterionCreated])
        return GroupByCreated;
    if (c[CriterionAttributes])
        return GroupByAttributes;
    if (c[CriterionHardlink])
        return GroupByHardlink;
    return GroupByNone;
}

// File rows omit the value their group is formed by, unless an ignore switch means that files in
// one group can still differ in it. The group row carries a compared value that is not the
// grouping itself; size is the exception and also appears when it is.
ResultCellFlags DeriveResultCellFlags(const SearchCriteria& c, int32_t groupMode, bool ignoreTime,
                                      bool ignoreMp3Tags, bool ignoreExif)
{
    ResultCellFlags f;
    f.FileRowDate = groupMode != GroupByModified || ignoreTime;
    f.FileRowDateE = groupMode != GroupByCreated || ignoreTime;
    f.FileRowAttr = !c[CriterionAttributes];
    f.FileRowSize = groupMode != GroupBySize || ignoreMp3Tags || ignoreExif;
    f.GroupRowDate = c[CriterionModified] && groupMode != GroupByModified;
    f.GroupRowDateE = c[CriterionCreated] && groupMode != GroupByCreated;
    f.GroupRowAttr2 = c[CriterionAttributes] && groupMode != GroupByAttributes;
    f.GroupRowSizeG = c[CriterionSize] || groupMode == GroupBySize;
    return f;
}

IgnoreChars ParseIgnoreChars(bool enabled, const QString& text)
{
    IgnoreChars result;
    for (const QChar ch : text) {
        if (std::find(result.Chars.begin(), result.Chars.end(), ch) == result.Chars.end())
            result.Chars.push_back(ch);
    }
    // Switched on without a single character counts as off.
    result.Enabled = enabled && !result.Chars.empty();
    return result;
}

int64_t SizeBoxBytes(SizeBoxSetup& box, const QString& emptyText)
{
    if (box.Text.isEmpty())
        box.Text = emptyText;
    const int32_t number = BoxNumber(box.Text, "SizeBoxBytes");
    const int64_t factor = box.UnitIndex == 1 ? 1024 : box.UnitIndex == 2 ? 1048576 : 1;
    // Formed in 64 bits so that the range test sees the true product: with unit index 2, 2047
    // gives 2146435072 and passes, while 2048 gives 2147483648 and throws.
    const int64_t product = int64_t{number} * factor;
    if (product < std::numeric_limits<int32_t>::min() || product > std::numeric_limits<int32_t>::max())
        throw ZxError(VbOverflow, QStringLiteral("SizeBoxBytes"), QStringLiteral("Overflow"));
    return product;
}

SearchParameters Init_Variablen(SearchSetup& setup, ArchiveScratchFolder& scratch)
{
    SearchParameters p;
    ZxTrap("Init_Variablen", "frmDuplikateSuchen", [&] {
        const QString dateFormat = setup.DateFormat.trimmed();
        // Trimming only decides whether the format is blank; otherwise it is kept with its spaces.
        p.DateFormat = dateFormat.isEmpty() ? QStringLiteral("dd\\mm\\yyyy") : setup.DateFormat;
        p.DifferentSourceFoldersOnly = setup.DifferentSourceFoldersOnly;
        // Parsed only when the end comparison is on, so a bad text in an unused box does no harm.
        p.EndBlockSize = setup.CompareFileEndFirst ? BoxNumber(setup.CompareBuffer[3], "Init_Variablen") : 0;
        p.Criteria = setup.Criteria;
        p.GroupMode = DeriveGroupMode(p.Criteria);
        p.ScanZip = setup.ScanZip;
        p.ScanRar = setup.ScanRar;
        if (p.ScanZip || p.ScanRar) {
            const QString configured = setup.TempFolder.trimmed().isEmpty() ? DefaultTempFolder() : setup.TempFolder;
            p.ArchiveTempFolder = scratch.Prepare(configured);
            p.ExtractSizeLimit.Enabled = setup.ExtractSizeLimitEnabled;
            // The box is read even when the limit is off, so a text that is no number ends the
            // derivation here and leaves the fields below at their defaults.
            p.ExtractSizeLimit.Bytes = SizeBoxBytes(setup.ExtractSizeLimit, QStringLiteral("20"));
        }
        p.SkipEmptyFiles = setup.SkipEmptyFiles;
        p.SkipJunctions = setup.SkipJunctions;
        p.IgnoreMp3Tags = setup.IgnoreMp3Tags;
        p.IgnoreExif = setup.IgnoreExif;
        p.IgnoreTime = setup.IgnoreTime;
        p.IgnoreChars = ParseIgnoreChars(setup.IgnoreCharsEnabled, setup.IgnoreCharsText);
        p.ShowOwner = setup.ShowOwner;
        p.ShowAttributes = setup.ShowAttributes;
        p.ShowHardlinks = setup.ShowHardlinks || p.Has(CriterionHardlink);
        p.CompareBufferSizes.Initial = BoxNumber(setup.CompareBuffer[0], "Init_Variablen");
        p.CompareBufferSizes.Largest = BoxNumber(setup.CompareBuffer[1], "Init_Variablen");
        p.CompareBufferSizes.Growth = BoxNumber(setup.CompareBuffer[2], "Init_Variablen");
        // Must follow the group mode and the three ignore switches, which would otherwise still
        // hold their defaults.
        p.CellFlags = DeriveResultCellFlags(p.Criteria, p.GroupMode, p.IgnoreTime, p.IgnoreMp3Tags, p.IgnoreExif);
    });
    return p;
}
