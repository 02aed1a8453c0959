/*
 * Turns the filter pages of the set-up into the tables and limits of one run. Init_FilterOptionen
 * fills the file table, the size limits and the folder table in that order, hands the whole set to
 * modFilter, and only then asks whether the filters are wanted. AddFolderFilter bypasses these
 * steps, so it lowers and trims its entry itself before appending it.
 */
#include "search/SearchFilters.h"

#include "core/Trap.h"
#include "search/SearchParameters.h"
#include "search/SearchText.h"

namespace {

void FillTable(FilterTable& table, const FilterPageSetup& page)
{
    table = FilterTable{};
    table.Use = page.Use;
    table.WildcardsAsText = page.WildcardsAsText ? 1 : 0;
    table.CaseSensitive = page.CaseSensitive ? 1 : 0;
    // A page switched off leaves the table without entries, though its flags and mode are still
    // copied.
    if (table.Use) {
        for (const FilterListEntry& item : page.Entries) {
            if (!item.Checked)
                continue;
            std::string text = item.Text.toStdString();
            // Determined in a statement of its own, because the next one moves the text away.
            const FilterKind kind = modFilter::FilterTyp_Festlegen(text, table.WildcardsAsText != 0);
            table.Entries.push_back({std::move(text), kind});
        }
    }
    table.Mode = page.IncludeMode ? 1 : 0;
}

}  // namespace

FilterSet Init_FilterOptionen(SearchSetup& setup, const std::function<bool()>& confirmUseFilters)
{
    FilterSet filters;
    ZxTrap("Init_FilterOptionen", "frmDuplikateSuchen", [&] {
        FillTable(filters.FileFilterTable, setup.FileFilter);
        filters.IgnoreHardlinks = setup.IgnoreHardlinks ? 1 : 0;
        SizeFilter& size = filters.SizeFilter;
        size.Enabled = setup.SizeFilterEnabled ? 1 : 0;
        size.Relation = setup.SizeFilterRelation;
        // If this box throws, the file table filled above is still returned, while the folder
        // table stays at its defaults.
        size.Limit1 = SizeBoxBytes(setup.SizeFilterLimit1, QStringLiteral("0"));
        size.Enabled2 = setup.SizeFilterEnabled2 ? 1 : 0;
        size.Limit2 = SizeBoxBytes(setup.SizeFilterLimit2, QStringLiteral("0"));
        FillTable(filters.FolderFilterTable, setup.FolderFilter);
        filters.FolderFilterKeepSubfolders = setup.FolderFilterKeepSubfolders ? 1 : 0;
        modFilter::Init_All_Filters(filters);

        // Only ticked entries reach the tables, so a page in use with nothing ticked does not
        // raise the question. Neither does IgnoreHardlinks alone, although a No clears it as well.
        const bool filtersAct = (setup.FileFilter.Use && filters.FileFilterTable.Count() > 0)
                                || (setup.FolderFilter.Use && filters.FolderFilterTable.Count() > 0)
                                || size.Enabled;
        if (setup.ConfirmFilters && filtersAct && !confirmUseFilters()) {
            for (FilterTable* table : {&filters.FileFilterTable, &filters.FolderFilterTable}) {
                table->Entries.clear();
                table->Use = false;
            }
            size.Enabled = 0;
            filters.IgnoreHardlinks = 0;
        }
    });
    return filters;
}

void AddFolderFilter(FilterSet& filters, const QString& folder)
{
    ZxTrap("AddFolderFilter", "frmDuplikateSuchen", [&] {
        FilterTable& table = filters.FolderFilterTable;
        std::string text = folder.toStdString();
        // Entries of a table that ignores case are kept lower-cased; the tested paths are lowered too.
        if (!table.CaseSensitive)
            text = SearchText::LowerUtf8(text);
        // One trailing slash is dropped: in a table that ignores case, "/Data/Old/" is stored as
        // "/data/old".
        if (!text.empty() && text.back() == '/')
            text.pop_back();
        table.Entries.push_back({std::move(text), FilterExactPath});
    }, folder);
}

QStringList DefaultFolderFilterEntries()
{
    // The user's trash (the variable keeps the settings file portable) and the trash folders that
    // other mounts keep at their top, by name.
    return {QStringLiteral("/proc"), QStringLiteral("/sys"),    QStringLiteral("/dev"),
            QStringLiteral("/run"),  QStringLiteral("%HOME%/.local/share/Trash"), QStringLiteral(".Trash"),
            QStringLiteral(".Trash-*")};
}
