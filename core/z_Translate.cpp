/*
 * Picks the interface language at start-up and turns text numbers into texts. Init_Sprache resets
 * everything, settles the language id, fills the shared LanguageState from a language file or the
 * translator file, and installs Qt's own translation to match. TLv and TLByTag then read that
 * state through LookUp; TLv falls back to the German default and fills placeholders, TLByTag does
 * neither for a number that merely lacks a translation. Exit_Sprache empties the state again,
 * after which TLv gives the German defaults.
 */
#include "core/z_Translate.h"

#include "core/CStringCollection.h"
#include "core/ProcessState.h"
#include "core/ShippedFile.h"
#include "core/TextRecords.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/modMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <cmath>

namespace z_Translate {

namespace {

// One of the two text stores is in use at a time: LookUp reads TranslationTable in translator mode
// and LanguageTexts otherwise. QtTranslator is a QPointer because the translator is a child of the
// application object, which may delete it first; the pointer then becomes null instead of
// dangling.
struct LanguageState {
    QHash<int32_t, QString> LanguageTexts;  // the loaded language file
    bool TranslatorMode = false;
    CStringCollection TranslationTable;
    QPointer<QTranslator> QtTranslator;
};

LanguageState& State()
{
    static LanguageState state;
    return state;
}

// The translator table is keyed by text, so number 442 is stored and looked up as "442T". Filling
// and lookup must both use this form.
QString TableKey(int32_t textId)
{
    return QString::number(textId) + u'T';
}

// Empty means that there is no translation. In translator mode the language file is not consulted,
// even for a number the table lacks.
QString LookUp(int32_t textId)
{
    LanguageState& state = State();
    if (state.TranslatorMode)
        return state.TranslationTable.Count() > 0 ? state.TranslationTable.Item(TableKey(textId)) : QString();
    return state.LanguageTexts.value(textId);
}

// "%!" becomes CR LF and "%1" ... "%9" the arguments, in one pass over the template.
QString FillPlaceholders(const QString& text, const QList<QVariant>& args)
{
    // With the arguments 3 and 10, "%1 of %2%!" gives "3 of 10" and a line break. A "%" at the
    // end, or a number beyond the arguments, is copied as it stands. Only one digit is read, so
    // "%12" is argument 1 followed by "2".
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'!') {
                result += QStringLiteral("\r\n");
                ++i;
                continue;
            }
            const int argNumber = next.unicode() - u'0';
            if (argNumber >= 1 && argNumber <= 9 && argNumber <= args.size()) {
                result += ValueText(args[argNumber - 1]);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

// The settings value as a 16-bit number the way the classic conversion does it: blanks around it,
// a fraction rounded half to even; anything else raises error 13 and out of range error 6.
int16_t ToLanguageId(const QString& value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok)
        throw ZxError(13, QStringLiteral("z_Translate"), QStringLiteral("Type mismatch"));
    // nearbyint in the default rounding mode turns 2.5 into 2 and 3.5 into 4. The range is tested
    // after rounding, so 32767.4 still passes as 32767, and before the cast, which is undefined
    // for a value that does not fit.
    const double rounded = std::nearbyint(number);
    if (rounded < INT16_MIN || rounded > INT16_MAX)
        throw ZxError(6, QStringLiteral("z_Translate"), QStringLiteral("Overflow"));
    return static_cast<int16_t>(rounded);
}

// 0 stands for a system language without support here; Init_Sprache then finds no file name for it
// and takes English.
int16_t SystemLanguageId()
{
    switch (QLocale::system().language()) {
    case QLocale::German: return LangGerman;
    case QLocale::English: return LangEnglish;
    case QLocale::Italian: return LangItalian;
    case QLocale::Dutch: return LangDutch;
    case QLocale::Russian: return LangRussian;
    case QLocale::Swedish: return LangSwedish;
    default: return 0;
    }
}

bool LoadLanguageFile(int16_t languageId)
{
    const QString path = ShippedFilePath(QStringLiteral("lang/") + LanguageFileName(languageId));
    if (!QFileInfo(path).isFile())
        return false;
    // The records go into a local table that replaces the current one only after a complete read,
    // so a failed read leaves LanguageTexts as it was. insert overwrites, which makes the last
    // record of a number win.
    QHash<int32_t, QString> texts;
    if (!ReadTextRecords(path, [&](int32_t textId, const QString&, const QString& translation) { texts.insert(textId, translation); }))
        return false;
    State().LanguageTexts = std::move(texts);
    return true;
}

QString QtCatalogueLocale(int16_t languageId)
{
    switch (languageId) {
    case LangGerman: return QStringLiteral("de");
    case LangEnglish: return QStringLiteral("en");
    case LangItalian: return QStringLiteral("it");
    case LangDutch: return QStringLiteral("nl");
    case LangRussian: return QStringLiteral("ru");
    case LangSwedish: return QStringLiteral("sv");
    default: return {};
    }
}

// Qt's own texts (standard buttons, context menus of text boxes) in the interface language.
void InstallQtTranslation(int16_t languageId)
{
    const QString locale = QtCatalogueLocale(languageId);
    if (locale.isEmpty() || QCoreApplication::instance() == nullptr)
        return;
    // The application owns the translator as its parent. A catalogue that does not load is deleted
    // at once, leaving QtTranslator null and Qt's texts unchanged.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    State().QtTranslator = translator;
}

void RemoveQtTranslation()
{
    // Deleting the translator also clears the QPointer, so a second call finds nothing to do.
    if (State().QtTranslator) {
        QCoreApplication::removeTranslator(State().QtTranslator);
        delete State().QtTranslator;
    }
}

}  // namespace

QString LanguageFileName(int16_t languageId)
{
    switch (languageId) {
    case LangEnglish: return QStringLiteral("eng.lng");
    case LangItalian: return QStringLiteral("ita.lng");
    case LangDutch: return QStringLiteral("dut.lng");
    case LangRussian: return QStringLiteral("rus.lng");
    case LangSwedish: return QStringLiteral("swe.lng");
    default: return {};
    }
}

void Init_Sprache(const QString& helpName, const QString& translatorFileName, bool saveLanguage,
                  const QStringList& arguments)
{
    // Clearing first keeps a second call from mixing the texts of two languages or stacking Qt
    // translators.
    Exit_Sprache();
    ZxTrap("Init_Sprache", "z_Translate", [&] {
        ProcessState& process = Process();
        const QString lang = modMain::GetSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("0"));
        int16_t languageId = ToLanguageId(lang);
        // A stored 0, also the default for a missing key, means that the system's language
        // decides.
        if (languageId == 0)
            languageId = SystemLanguageId();
        // German is exempt because it has no language file and would otherwise be taken for an
        // unknown id.
        if (languageId != LangGerman && LanguageFileName(languageId).isEmpty())
            languageId = LangEnglish;
        process.LanguageId = languageId;

        // With "Lang" 16 and no ita.lng, LanguageId becomes 9 but eng.lng is not loaded, so LookUp
        // finds nothing and TLv shows the German defaults.
        if (languageId != LangGerman) {
            if (LoadLanguageFile(languageId))
                process.HelpFilePath = ShippedFilePath(helpName);
            else
                process.LanguageId = languageId == LangEnglish ? LangGerman : LangEnglish;
        }
        InstallQtTranslation(process.LanguageId);

        // The id stored is the one after all fallbacks, so a "0" or an id whose file is missing is
        // overwritten by the language in use.
        if (saveLanguage)
            modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString::number(process.LanguageId));

        // The switch is searched as a substring of the joined arguments, so it also counts inside
        // a longer argument. The mode is set here as well because LoadTextFromFile returns before
        // setting it when the file is missing.
        if (arguments.mid(1).join(u' ').contains(QStringLiteral("-TLMODUS"))) {
            State().TranslatorMode = true;
            LoadTextFromFile(ShippedFilePath(translatorFileName));
        }
    });
}

QString TLv(int32_t textId, const QString& germanDefault, const QList<QVariant>& args)
{
    QString text;
    // German outside translator mode never needs a lookup, and numbers of 0 or less always show
    // the default.
    if ((State().TranslatorMode || Process().LanguageId != LangGerman) && textId > 0)
        text = LookUp(textId);
    if (text.isEmpty())
        text = germanDefault;
    return FillPlaceholders(text, args);
}

QString TLByTag(const QString& number, const QString& defaultText)
{
    bool ok = false;
    const int32_t textId = number.trimmed().toInt(&ok);
    if (!ok)
        return defaultText;
    return LookUp(textId);
}

void LoadTextFromFile(const QString& path)
{
    ZxTrap("LoadTextFromFile", "z_Translate", [&] {
        if (!QFileInfo::exists(path))
            return;
        LanguageState& state = State();
        state.TranslatorMode = true;
        state.TranslationTable.Clear();
        // Records go straight into the live table, so a read that breaks off raises error 57 but
        // leaves the texts read so far in place.
        const bool read = ReadTextRecords(path, [&](int32_t textId, const QString&, const QString& translation) {
            AddOptions options;
            options.RaiseError = false;
            // With RaiseError off, Add answers 0 instead of raising when it cannot add; the text
            // is then set under the existing key, so the last record of a number wins.
            if (state.TranslationTable.Add(translation, TableKey(textId), 0, options) == 0)
                state.TranslationTable.SetItem(TableKey(textId), translation);
        });
        if (!read)
            throw ZxError(57, QStringLiteral("z_Translate"), QStringLiteral("Device I/O error: ") + path);
    });
}

void Exit_Sprache()
{
    LanguageState& state = State();
    state.LanguageTexts.clear();
    state.TranslatorMode = false;
    state.TranslationTable.Clear();
    RemoveQtTranslation();
}

bool TranslatorMode()
{
    return State().TranslatorMode;
}

bool TranslatorTableEmpty()
{
    return State().TranslationTable.Count() == 0;
}

}  // namespace z_Translate
