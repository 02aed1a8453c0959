/*
 * Carries the program's set-up between SetupSettings and an INI file. SetupSections is the single
 * table of sections, keys, defaults and ranges; it is run with a Writer to save and with a Reader
 * to load, so both need methods of the same names and parameters. Each of the two remembers the
 * section chosen last, and every key call applies to it, which makes the order of calls matter.
 * Saving runs the table inside IniFile::Update and turns its result into true or a message.
 * Loading replaces a bad value by its default, logs it and counts it for the caller.
 */
#include "persistence/SettingsFile.h"

#include "core/IniFile.h"
#include "core/MsgBox.h"
#include "core/StoredValue.h"
#include "core/z_MainInit.h"
#include "core/z_Translate.h"

#include <algorithm>

namespace {

// Builds numbered keys counted from 0: "F" and 0 give "F0".
QString Indexed(const QString& key, size_t n)
{
    return key + QString::number(n);
}

// Writes the sections. A list section is emptied where it stands and refilled; one that ends up
// without a key is removed, as a list without items leaves no section behind.
class Writer {
public:
    explicit Writer(IniFile& ini) : m_ini(ini) {}

    void section(const QString& name) { m_section = name; }
    // Clearing first makes entries vanish that the list no longer has. The section is noted as
    // empty until put writes a key into it.
    void listSection(const QString& name)
    {
        section(name);
        m_ini.ClearSection(m_section);
        m_emptyLists.push_back(m_section);
    }
    // Must come after the last key, since only then is it known which cleared sections stayed
    // empty.
    void finish()
    {
        for (const QString& name : m_emptyLists)
            m_ini.RemoveSection(name);
    }

    // The unnamed last parameter is the default, which only the Reader needs; it is here so that
    // the same call fits both classes. The other methods with unnamed parameters follow the same
    // pattern.
    void check(const QString& key, const bool& value, bool)
    {
        put(key, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Writes the number as it is: the range is checked on reading only.
    template <class Number> void number(const QString& key, const Number& value, Number, int32_t, int32_t)
    {
        put(key, QString::number(value));
    }
    void sizeUnit(const QString& key, const int32_t& value) { put(key, QString::number(value)); }
    void text(const QString& key, const QString& value, const QString&) { put(key, value); }
    void writeOnly(const QString& key, const QString& value) { put(key, value); }
    // "Filtertyp": "1" for the second option button (exclusive).
    void includeMode(const bool& include)
    {
        put(QStringLiteral("Filtertyp"), include ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Keeps the grey state: a criterion can be written as 0, 1 or 2.
    void criteria(const SearchCriteria& criteria)
    {
        for (size_t i = 0; i < criteria.size(); ++i)
            put(Indexed("Suchkriterien", i), QString::number(criteria[i]));
    }

    // An entry without text would end the list for the reader and cost the entries after it, so
    // none is written; the indexes stay without gaps.
    void list(const QString& textKey, const std::vector<FilterListEntry>& entries, bool)
    {
        // Counts the entries written, not those visited: "a", "", "b" become F0=a and F1=b, each
        // with its C key under the same index.
        size_t n = 0;
        for (const FilterListEntry& entry : entries) {
            if (entry.Text.isEmpty())
                continue;
            put(Indexed(textKey, n), entry.Text);
            put(Indexed("C", n), entry.Checked ? QStringLiteral("-1") : QStringLiteral("0"));
            ++n;
        }
    }

    // V holds the path, A whether the folder is included, U whether its subfolders are. Rows
    // without a path are left out and take no index, as in list.
    void folders(const std::vector<SourceFolderRow>& rows)
    {
        size_t n = 0;
        for (const SourceFolderRow& row : rows) {
            if (row.Path.isEmpty())
                continue;
            put(Indexed("V", n), row.Path);
            put(Indexed("A", n), row.Included ? QStringLiteral("1") : QStringLiteral("0"));
            put(Indexed("U", n), row.Subfolders ? QStringLiteral("1") : QStringLiteral("0"));
            ++n;
        }
    }

private:
    // Every write passes through here, which is what takes a section off the list of empty ones.
    // For a section not on that list the erase does nothing.
    void put(const QString& key, const QString& value)
    {
        m_ini.SetValue(m_section, key, value);
        m_emptyLists.erase(std::remove(m_emptyLists.begin(), m_emptyLists.end(), m_section), m_emptyLists.end());
    }

    IniFile& m_ini;
    // The section that put writes to; it must be chosen before the first key.
    QString m_section;
    // Sections cleared by listSection that have received no key so far; finish removes them from
    // the file.
    std::vector<QString> m_emptyLists;
};

// Reads the sections into the values; every key takes its default when missing or bad.
class Reader {
public:
    // Keeps a reference to ini, which must outlive the reader. The file name serves the error log
    // only.
    Reader(const IniFile& ini, const QString& file, bool skipFolders, bool loadCriteria)
        : m_ini(ini), m_file(file), m_skipFolders(skipFolders), m_loadCriteria(loadCriteria)
    {
    }

    void section(const QString& name) { m_section = name; }
    // Only selects the section: clearing is the Writer's business, and reading must leave the
    // file's content alone.
    void listSection(const QString& name) { section(name); }
    void finish() {}

    // A check box holds 0, 1 or the grey 2; the boxes kept as flags count only 1 as checked.
    void check(const QString& key, bool& value, bool defaultValue)
    {
        // The default goes through the same 0 to 2 range as a state. With a default of true, a
        // stored "2" gives false, while a stored "5" is logged and gives true.
        int32_t state = defaultValue ? 1 : 0;
        number(key, state, state, 0, 2);
        value = state == 1;
    }
    // The range is checked on the 32-bit value before the cast, so a narrower type such as int16_t
    // loses nothing as long as the bounds given fit it.
    template <class Number>
    void number(const QString& key, Number& value, Number defaultValue, int32_t least, int32_t most)
    {
        value = static_cast<Number>(wholeNumber(key, defaultValue, least, most));
    }
    // A unit box left without a selection shows "Bytes".
    void sizeUnit(const QString& key, int32_t& value) { value = std::max(wholeNumber(key, 0, -1, 2), 0); }
    // Text is not checked: whatever is stored is taken over, and the default applies only when the
    // key is missing.
    void text(const QString& key, QString& value, const QString& defaultValue)
    {
        value = get(key).value_or(defaultValue);
    }
    void writeOnly(const QString&, const QString&) {}
    // Anything but "0" selects the second option button (exclusive).
    void includeMode(bool& include)
    {
        // A missing key means include, the same as "0".
        const std::optional<QString> stored = get(QStringLiteral("Filtertyp"));
        include = !stored || *stored == u'0';
    }

    void criteria(SearchCriteria& criteria)
    {
        // When criteria are not wanted, the caller's values stay untouched, and the fallback to
        // the name criterion below is skipped as well.
        if (!m_loadCriteria)
            return;
        for (size_t i = 0; i < criteria.size(); ++i)
            criteria[i] = static_cast<uint8_t>(wholeNumber(Indexed("Suchkriterien", i), 0, 0, 2));
        // A search always has a criterion: the name, when no box is checked (a grey one does not count).
        if (std::none_of(criteria.begin(), criteria.end(), [](uint8_t value) { return value == 1; }))
            criteria[CriterionName] = 1;
    }

    // Replaces the entries instead of adding to them. Reading ends at the first index that is
    // missing or empty: with F0, F1 and F3 stored, F3 is not read.
    void list(const QString& textKey, std::vector<FilterListEntry>& entries, bool checkedByDefault)
    {
        entries.clear();
        for (size_t n = 0;; ++n) {
            const std::optional<QString> text = get(Indexed(textKey, n));
            if (!text || text->isEmpty())
                return;
            // A missing C key takes the caller's default silently; an unreadable one takes it too,
            // but is logged and counted.
            entries.push_back({*text, truthValue(Indexed("C", n), checkedByDefault)});
        }
    }

    // Stored folders are merged into the rows there are: the drive rows exist before loading.
    void folders(std::vector<SourceFolderRow>& rows)
    {
        // With skipFolders the rows keep what they held before the call.
        if (m_skipFolders)
            return;
        for (size_t n = 0;; ++n) {
            const std::optional<QString> path = get(Indexed("V", n));
            if (!path || path->isEmpty())
                return;
            // The path must match exactly, upper and lower case included. A match updates the
            // existing row; rows the file does not mention keep their state.
            auto row =
                std::find_if(rows.begin(), rows.end(), [&](const SourceFolderRow& r) { return r.Path == *path; });
            if (row == rows.end()) {
                rows.push_back({*path, false, false, SourceFolderFolder});
                // push_back may move the vector's storage and leave the old iterator dangling, so
                // it is set anew to the added row.
                row = rows.end() - 1;
            }
            // Both flags accept only 0 and 1 and are off when missing; the grey 2 that check
            // allows counts as a bad value here.
            row->Included = wholeNumber(Indexed("A", n), 0, 0, 1) == 1;
            row->Subfolders = wholeNumber(Indexed("U", n), 0, 0, 1) == 1;
        }
    }

    // The total over all sections read so far, so it is complete only after the whole table has
    // been walked.
    int32_t badValues() const { return m_badValues; }

private:
    std::optional<QString> get(const QString& key) const { return m_ini.Value(m_section, key); }

    // A missing key gives the default without a word; text that is no whole number, or a number
    // outside least to most (both allowed), goes to bad. The default itself is not held against
    // the range.
    int32_t wholeNumber(const QString& key, int32_t defaultValue, int32_t least, int32_t most)
    {
        const std::optional<QString> stored = get(key);
        if (!stored)
            return defaultValue;
        const std::optional<int32_t> value = StoredValue::wholeNumber(*stored);
        if (!value || *value < least || *value > most)
            return bad(key, *stored, defaultValue);
        return *value;
    }

    bool truthValue(const QString& key, bool defaultValue)
    {
        const std::optional<QString> stored = get(key);
        if (!stored)
            return defaultValue;
        const std::optional<bool> value = StoredValue::boolean(*stored);
        return value ? *value : bad(key, *stored, defaultValue);
    }

    // Counts and logs the value with its file, section and key, then returns the default so that
    // callers can pass it straight on. One bad entry thus costs only itself, and loading
    // continues.
    template <class Value> Value bad(const QString& key, const QString& stored, Value defaultValue)
    {
        ++m_badValues;
        z_MainInit::LogError(z_Translate::TL(4984,
                                             "Ungültiger Wert in %1, Abschnitt [%2]: %3=%4. Es gilt der Standardwert.",
                                             m_file, m_section, key, stored),
                             false, true);
        return defaultValue;
    }

    const IniFile& m_ini;
    const QString m_file;
    const bool m_skipFolders;
    const bool m_loadCriteria;
    QString m_section;
    int32_t m_badValues = 0;
};

// The two flags share the key "Aktiv" and differ only by section, so each check needs its own
// section call before it.
void FilterFlags(auto& io, FilterPageSetup& page, const QString& wildcards, const QString& caseSensitive)
{
    io.section(wildcards);
    io.check("Aktiv", page.WildcardsAsText, false);
    io.section(caseSensitive);
    io.check("Aktiv", page.CaseSensitive, false);
}

// The on/off switch lies in a section of its own, apart from the list. The list section always
// receives "Filtertyp", so finish keeps it even when the filter has no entries.
void FilterList(auto& io, FilterPageSetup& page, const QString& onSection, const QString& listSection)
{
    io.section(onSection);
    io.check("Verwenden", page.Use, true);
    io.listSection(listSection);
    io.includeMode(page.IncludeMode);
    io.list("F", page.Entries, false);
}

// One of the two size filters: on, relation (0 smaller, 1 larger), unit and size.
void SizeFilter(auto& io, const QString& suffix, bool& enabled, int16_t& relation, int16_t defaultRelation,
                SizeBoxSetup& limit)
{
    // Both size filters share one section and are told apart by the suffix: the first uses "Aktiv"
    // and "Art", the second "Aktiv2" and "Art2".
    io.check("Aktiv" + suffix, enabled, false);
    io.number("Art" + suffix, relation, defaultRelation, -1, 1);
    io.sizeUnit("Typ" + suffix, limit.UnitIndex);
    io.text(QStringLiteral("Grösse") + suffix, limit.Text, QStringLiteral("0"));
}

// The 17 sections in the order of the file; the writer and the reader walk the same keys.
void SetupSections(auto& io, SetupSettings& s)
{
    SearchSetup& search = s.Search;
    // Opened as a list section so that saving empties it first; keys that are not in this table
    // disappear from it.
    io.listSection("DupVerz");
    io.check("IgnoreMP3Tags", search.IgnoreMp3Tags, false);
    io.check("IgnoreExif", search.IgnoreExif, false);
    io.check("IgnoreChars", search.IgnoreCharsEnabled, false);
    io.text("IgnoreCharsText", search.IgnoreCharsText, QString());
    io.check("CompareFileEndFirst", search.CompareFileEndFirst, true);
    io.check("IgnoreTime", search.IgnoreTime, false);
    // A newly made SearchSetup supplies the defaults for the compare buffers and the temporary
    // folder, so they are defined in one place only.
    const SearchSetup fresh;
    for (size_t i = 0; i < search.CompareBuffer.size(); ++i)
        io.text(Indexed("CompareBuffer", i), search.CompareBuffer[i], fresh.CompareBuffer[i]);
    io.criteria(search.Criteria);
    // Saved for the file's sake only: the Reader skips writeOnly keys, so a changed value in the
    // file has no effect on loading.
    io.writeOnly("Löschen", QString::number(SearchCriterionCount));
    io.check("ProfileKeineQuellordner", s.ProfileKeepsSourceFolders, true);
    io.writeOnly("Kontextmenu", QStringLiteral("0"));
    io.text("DateFormat", search.DateFormat, QStringLiteral("dd/mm/yyyy"));
    io.check("LogNoActions", s.LogNoActions, false);
    io.check("LogDel", s.PruneLog, true);
    io.text("LogDelDays", s.PruneLogDays, QStringLiteral("10"));
    io.text("ProgCompare", s.CompareProgram, QString());
    io.text("ProgCompareWord", s.CompareInWord, QStringLiteral("doc,docx,rtf,txt"));
    io.check("FileManagerNoDialog", s.NoActionSummary, false);
    io.check("ExpandAllGroups", s.ExpandAllGroups, false);
    io.check("ShowOwner", search.ShowOwner, false);
    io.check("ShowAttr", search.ShowAttributes, false);
    io.check("ShowHardlinks", search.ShowHardlinks, false);
    io.check("FilterVerwendenBest", search.ConfirmFilters, false);
    io.check("NullByte", search.SkipEmptyFiles, false);
    io.check("Prio", search.LowPriority, false);
    io.check("ScanZIP", search.ScanZip, false);
    io.check("ScanRAR", search.ScanRar, false);
    io.text("TempFolder", search.TempFolder, fresh.TempFolder);
    io.check("ZipSizeFilter", search.ExtractSizeLimitEnabled, false);
    // Read with number and not sizeUnit: a missing or bad unit gives index 2 here, where sizeUnit
    // would give 0, and a stored -1 stays -1.
    io.number("ZipSizeFilterTyp", search.ExtractSizeLimit.UnitIndex, 2, -1, 2);
    io.text("ZipSizeFilterSize", search.ExtractSizeLimit.Text, QStringLiteral("20"));

    io.listSection("Ordnerlist");
    io.folders(s.SourceFolders);

    // Returns to the first section for two more keys. This must be section, not listSection:
    // clearing it again while saving would drop every key written to it above.
    io.section("DupVerz");
    // The default is spelled int16_t because the template takes its type from both value and
    // default; a plain 0 would be an int and would not compile.
    io.number("KeineDuplikateImGleichenQuellordnerSuchen", search.DifferentSourceFoldersOnly, int16_t{0}, 0, 2);
    io.check("NTFSordner", search.SkipJunctions, true);

    FilterList(io, search.FileFilter, "Dateifilter", "DupFilter");
    FilterFlags(io, search.FileFilter, "DateiFilterPlatzhalter", "DateiFilterGrossKlein");
    io.section("DateiFilterHardlink");
    io.check("Aktiv", search.IgnoreHardlinks, false);

    io.section("FilterGrösse");
    // Without stored values the first filter means smaller (0) and the second larger (1). The
    // second relation is kept in s itself, not in the search set-up.
    SizeFilter(io, QString(), search.SizeFilterEnabled, search.SizeFilterRelation, 0, search.SizeFilterLimit1);
    SizeFilter(io, QStringLiteral("2"), search.SizeFilterEnabled2, s.SizeFilterRelation2, 1, search.SizeFilterLimit2);

    FilterList(io, search.FolderFilter, "Ordnerfilter", "DupFilterOrdner");
    FilterFlags(io, search.FolderFilter, "OrdnerFilterPlatzhalter", "OrdnerFilterGrossKlein");
    io.section("OrdnerFilterUnterordner");
    io.check("Aktiv", search.FolderFilterKeepSubfolders, false);

    // These four lists use the same keys D and C, each in its own section. Entries are checked by
    // default, so one without a C key counts as on, unlike in the filter lists.
    io.listSection("Dateiansicht");
    io.list("D", s.PreviewText, true);
    io.listSection("Browseransicht");
    io.list("D", s.PreviewBrowser, true);
    io.listSection("WMPendungen");
    io.list("D", s.PreviewMedia, true);
    io.listSection("PICendungen");
    io.list("D", s.PreviewPictures, true);
    io.finish();
}

}  // namespace

namespace SettingsFile {

// Takes the settings by non-const reference because an empty size text is set to "0" in the
// caller's object too, not just in the file. Returns false only after a message has told the user
// the reason.
bool EinstellungenSpeichern(const QString& file, SetupSettings& values, int lockWaitMs)
{
    for (SizeBoxSetup* box :
         {&values.Search.ExtractSizeLimit, &values.Search.SizeFilterLimit1, &values.Search.SizeFilterLimit2})
        if (box->Text.isEmpty())
            box->Text = QStringLiteral("0");
    // The Writer lives only inside the callback and changes the IniFile handed to it; Update
    // reports what became of the file.
    const IniFile::WriteResult result = IniFile::Update(
        file,
        [&](IniFile& ini) {
            Writer writer(ini);
            SetupSections(writer, values);
            return true;
        },
        lockWaitMs);
    QString reason;
    switch (result) {
    case IniFile::WriteResult::Written:
    // A file that already held these values counts as saved; the remaining results each choose a
    // reason and meet at the message below.
    case IniFile::WriteResult::Unchanged:
        return true;
    case IniFile::WriteResult::Locked:
        reason = z_Translate::TL(4981, "Ein anderes Programm schreibt gerade in diese Datei.");
        break;
    case IniFile::WriteResult::Unreadable:
        reason = z_Translate::TL(4982, "Die Datei kann nicht gelesen werden und wird darum nicht überschrieben.");
        break;
    case IniFile::WriteResult::NotWritten:
        reason = z_Translate::TL(
            4983, "Die Datei oder ihr Ordner kann nicht geschrieben werden (schreibgeschützt oder kein freier Platz).");
        break;
    }
    MsgBox::Show(z_Translate::TL(4980, "Die Einstellungen können nicht in %1 gespeichert werden.%!%2", file, reason),
                 MsgBox::Exclamation);
    return false;
}

// Fills values in any case: from the file, or with defaults when it cannot be read. The caller
// learns the difference from Readable and the number of replaced values from BadValues.
LoadResult EinstellungenLaden(const QString& file, SetupSettings& values, bool skipFolders, bool loadCriteria)
{
    LoadResult result;
    std::optional<IniFile> ini = IniFile::Load(file);
    if (!ini) {
        result.Readable = false;
        MsgBox::Show(z_Translate::TL(4985,
                                     "Die Einstellungsdatei %1 kann nicht gelesen werden. Es gelten die "
                                     "Standardwerte; die Datei bleibt unverändert.",
                                     file),
                     MsgBox::Exclamation);
        // Puts a newly made IniFile in place of the unreadable one, so the walk below runs as
        // usual and the keys take their defaults.
        ini.emplace();
    }
    Reader reader(*ini, file, skipFolders, loadCriteria);
    SetupSections(reader, values);
    // Fetched after the walk, when every key has been looked at.
    result.BadValues = reader.badValues();
    return result;
}

}  // namespace SettingsFile
