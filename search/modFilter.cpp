/*
 * Decides whether file and folder names or paths match the entries of a filter table, and offers
 * the same wildcard matching for single texts. FilterTyp_Festlegen sorts an entry into one of four
 * kinds, Init_All_Filters prepares the entry texts, and the two Check functions prepare the name
 * and path in the same way before comparing. Init_All_Filters has to run before the checks,
 * because they take the entry texts as they stand. The comparison itself is left to
 * modFilterBinary.
 */
#include "search/modFilter.h"

#include "core/Trap.h"
#include "platform/z_System.h"
#include "search/SearchText.h"
#include "search/modFilterBinary.h"

namespace {

std::string_view WithoutTrailingSlash(std::string_view path)
{
    // Removes one slash at most, so the root "/" becomes an empty text.
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// The name and path of one check, lower-cased for a table that ignores case. The buffers are kept
// per thread so a check costs no allocation once they have grown.
struct CheckedTexts {
    // Both views point into the caller's strings or the thread's buffers, so they hold only until
    // the next Prepare call on the same thread.
    std::string_view name;
    std::string_view path;
};

bool HasPathEntries(const FilterTable& table)
{
    for (const FilterEntry& entry : table.Entries) {
        if (entry.Kind == FilterExactPath || entry.Kind == FilterWildcardPath)
            return true;
    }
    return false;
}

// Paths are long and lowering them costs, so a table of name entries leaves the path alone.
CheckedTexts Prepare(const FilterTable& table, std::string_view name, std::string_view path)
{
    if (table.CaseSensitive)
        return {name, path};
    thread_local std::string lowerName;
    thread_local std::string lowerPath;
    SearchText::LowerUtf8(name, lowerName);
    // The empty path is harmless, since no entry of such a table is compared with it.
    if (!HasPathEntries(table))
        return {lowerName, {}};
    SearchText::LowerUtf8(path, lowerPath);
    return {lowerName, lowerPath};
}

bool Matches(const FilterEntry& entry, std::string_view name, std::string_view path)
{
    switch (entry.Kind) {
    case FilterExactName:
        return modFilterBinary::EqualBinary(name, entry.Text);
    case FilterExactPath:
        return modFilterBinary::EqualBinary(path, entry.Text);
    case FilterWildcardName:
        return modFilterBinary::LikeBinary(name, entry.Text);
    case FilterWildcardPath:
        return modFilterBinary::LikeBinary(path, entry.Text);
    }
    return false;
}

bool IsBelow(std::string_view path, std::string_view folder)
{
    // The slash test keeps siblings out: "/data/sub" is below "/data", "/database" is not, nor is
    // "/data" itself. An empty folder, left over from "/", has every path that starts with a slash
    // below it.
    return path.size() > folder.size() && path[folder.size()] == '/' && path.substr(0, folder.size()) == folder;
}

}  // namespace

namespace modFilter {

FilterKind FilterTyp_Festlegen(std::string_view text, bool wildcardsAsText)
{
    const bool wildcard = !wildcardsAsText && text.find_first_of("*?#[]") != std::string_view::npos;
    const bool path = text.find('/') != std::string_view::npos;
    if (wildcard)
        return path ? FilterWildcardPath : FilterWildcardName;
    return path ? FilterExactPath : FilterExactName;
}

void Init_All_Filters(FilterSet& filters)
{
    ZxTrap("Init_All_Filters", "modFilter", [&] {
        for (FilterTable* table : {&filters.FileFilterTable, &filters.FolderFilterTable}) {
            const bool folders = table == &filters.FolderFilterTable;
            for (FilterEntry& entry : table->Entries) {
                // Variables first: Linux variable names keep their case, so lowering first would lose them.
                std::string text = z_System::ReplaceSystemvariablen(SearchText::ToQString(entry.Text)).toStdString();
                if (!table->CaseSensitive)
                    text = SearchText::LowerUtf8(text);
                // Check_Filter_Ordner trims the checked path in the same way, so both sides must
                // lose the slash to be equal. Wildcard patterns keep theirs.
                if (folders && entry.Kind == FilterExactPath)
                    text = std::string(WithoutTrailingSlash(text));
                entry.Text = std::move(text);
            }
        }
    });
}

bool Check_Filter_Dateien(const FilterTable& table, std::string_view name, std::string_view path)
{
    // An empty table matches nothing. Use and Mode are not read here, so the caller has to turn a
    // match into include or exclude.
    if (table.Entries.empty())
        return false;
    const CheckedTexts texts = Prepare(table, name, path);
    for (const FilterEntry& entry : table.Entries) {
        if (Matches(entry, texts.name, texts.path))
            return true;
    }
    return false;
}

bool Check_Filter_Ordner(const FilterTable& table, bool keepSubfolders, std::string_view name,
                         std::string_view path)
{
    if (table.Entries.empty())
        return false;
    const CheckedTexts texts = Prepare(table, name, WithoutTrailingSlash(path));
    for (const FilterEntry& entry : table.Entries) {
        if (Matches(entry, texts.name, texts.path))
            return true;
        // Only exact paths reach down to subfolders here; name and wildcard entries have just the
        // match above.
        if (keepSubfolders && entry.Kind == FilterExactPath && IsBelow(texts.path, entry.Text))
            return true;
    }
    return false;
}

bool LikeText(std::string_view text, std::string_view pattern)
{
    return modFilterBinary::LikeBinary(SearchText::LowerUtf8(text), SearchText::LowerUtf8(pattern));
}

bool LikeText(const QString& text, const QString& pattern)
{
    // Prepares the pattern anew on each call; a loop over many texts is cheaper with one
    // LikePattern kept outside it.
    return LikePattern(pattern).Matches(text);
}

LikePattern::LikePattern(const QString& pattern) : m_pattern(SearchText::LowerUtf8(pattern.toStdString())) {}

bool LikePattern::Matches(QStringView text) const
{
    const QByteArray utf8 = text.toUtf8();
    // Writes m_lower although the method is const, so one LikePattern must not be used by two
    // threads at once.
    SearchText::LowerUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), m_lower);
    return modFilterBinary::LikeBinary(m_lower, m_pattern);
}

}  // namespace modFilter
