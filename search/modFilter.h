#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one filter text means.
enum FilterKind : int32_t {
    FilterExactName = 0,
    FilterExactPath = 1,
    FilterWildcardName = 2,
    FilterWildcardPath = 3,
};

struct FilterEntry {
    std::string Text;  // UTF-8; prepared (lower-cased, variables expanded) by Init_All_Filters
    FilterKind Kind = FilterExactName;
};

// The file or the folder filter of a run.
struct FilterTable {
    bool Use = false;
    std::vector<FilterEntry> Entries;
    uint8_t Mode = 0;           // 1 include: only matching items are searched; 0 exclude
    uint8_t CaseSensitive = 0;
    uint8_t WildcardsAsText = 0;

    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
};

struct SizeFilter {
    uint8_t Enabled = 0;
    int16_t Relation = 0;       // 0 smaller, 1 larger
    int64_t Limit1 = 0;
    uint8_t Enabled2 = 0;
    int64_t Limit2 = 0;
};

// All filters of one run.
struct FilterSet {
    FilterTable FileFilterTable;
    FilterTable FolderFilterTable;
    ::SizeFilter SizeFilter;
    uint8_t IgnoreHardlinks = 0;
    uint8_t FolderFilterKeepSubfolders = 0;  // an exact-path folder entry also matches the folders below
};

// Matching of names and paths (UTF-8, "/" as the separator) against the filter tables.
namespace modFilter {

FilterKind FilterTyp_Festlegen(std::string_view text, bool wildcardsAsText);

// Lower-cases the entries of tables that are not case-sensitive and expands %NAME% variables.
// Exact-path folder entries lose a trailing "/", so "/data/" names the folder "/data".
void Init_All_Filters(FilterSet& filters);

bool Check_Filter_Dateien(const FilterTable& table, std::string_view name, std::string_view path);
bool Check_Filter_Ordner(const FilterTable& table, bool keepSubfolders, std::string_view name,
                         std::string_view path);

// Wildcard matching with letter case ignored.
bool LikeText(std::string_view text, std::string_view pattern);
bool LikeText(const QString& text, const QString& pattern);

// A LikeText pattern prepared once, for matching many texts. The pattern is taken as typed (blanks
// and unclosed brackets included) and never handed to a regular-expression engine.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool Matches(QStringView text) const;

private:
    std::string m_pattern;        // lower-cased UTF-8
    mutable std::string m_lower;  // the text's lower case, its capacity kept between calls
};

}  // namespace modFilter
