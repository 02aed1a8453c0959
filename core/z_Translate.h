#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// Every user-visible text has a number (TextId, 1 to 5000) and a German default given at the place that
// shows it. The interface language comes from a language file "lang/eng.lng" (ita, dut, rus, swe) of the
// program folder, or in translator mode from "ZorvexTL.txt"; German needs no file.
//
// Language and translator files are UTF-8, read as comma-separated fields (a field in double quotes may
// hold commas). A record is three fields: the number, the German text (ignored), the translation. An
// empty field or one beginning with "#" where a record would begin is skipped alone, so a comment is one
// field: quote it when it holds a comma. The last record of a number wins.
//
// Controls carry their numbers in the dynamic QString property "Tag" (TagProperty):
//   "3953T3954"  caption and tooltip      "3537T-"  caption only      "-T3954"  tooltip only
//   "-T-", no Tag or an empty one: left as designed
//   a QAction (menu item or command) carries its bare caption number: "3604"
// The caption is the text of a QLabel, QAbstractButton, QLineEdit, QAction, the plain text of a
// QPlainTextEdit, the title of a QGroupBox and the "Caption" property of a kxFrame; any other widget
// takes its tooltip only.
//
//   auto* button = new QPushButton(QStringLiteral("&Drucken"), this);
//   button->setProperty(z_Translate::TagProperty, QStringLiteral("442T-"));
//   ...
//   z_Translate::TranslateForm(this, -1, -1);   // first thing once the controls exist
namespace z_Translate {

inline constexpr char TagProperty[] = "Tag";

// LanguageId values: Windows primary language ids.
inline constexpr int16_t LangGerman = 7;
inline constexpr int16_t LangEnglish = 9;
inline constexpr int16_t LangItalian = 16;
inline constexpr int16_t LangDutch = 19;
inline constexpr int16_t LangRussian = 25;
inline constexpr int16_t LangSwedish = 29;

// "eng.lng" for English and so on; empty for German and for ids without a language file.
QString LanguageFileName(int16_t languageId);

// Chooses LanguageId ("Lang" of section "Allgemein", else the system's language, else English), loads
// its language file (English missing: German; any other missing: LanguageId English with German texts),
// points HelpFilePath at the help named helpName once a file is loaded, writes "Lang" back when
// saveLanguage is set, and with "-TLMODUS" in the command line (arguments as
// QCoreApplication::arguments() gives them, the program first) loads the translator file.
void Init_Sprache(const QString& helpName, const QString& translatorFileName, bool saveLanguage,
                  const QStringList& arguments = {});

// The text of a number in the interface language, "%!" as a line break and "%1" ... "%9" filled with the
// arguments in their text form, all in one pass, so an argument's own text is never replaced again.
QString TLv(int32_t textId, const QString& germanDefault, const QList<QVariant>& args);

template <class... Args>
QString TL(int32_t textId, const QString& germanDefault, const Args&... args)
{
    return TLv(textId, germanDefault, QList<QVariant>{QVariant::fromValue(args)...});
}

// The translation of a Tag's number, empty when there is none; defaultText only for a number that
// does not convert. No placeholders are filled.
QString TLByTag(const QString& number, const QString& defaultText);


// Switches translator mode on and fills its table from the file; a missing file leaves it empty.
void LoadTextFromFile(const QString& path);

// Forgets the loaded language, the translator table and Qt's translations: no text is looked up after it.
void Exit_Sprache();

bool TranslatorMode();
// True while the translator table holds no text; in translator mode forms are then left as designed.
bool TranslatorTableEmpty();

}  // namespace z_Translate
