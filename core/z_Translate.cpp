#include "core/z_Translate.h"

#include "core/CStringCollection.h"
#include "core/ProcessState.h"
#include "core/ShippedFile.h"
#include "core/TextRecords.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/modMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTranslator>
#include <cmath>
#include <functional>
#include <optional>

namespace z_Translate {

namespace {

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

QString TableKey(int32_t textId)
{
    return QString::number(textId) + u'T';
}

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
    const double rounded = std::nearbyint(number);
    if (rounded < INT16_MIN || rounded > INT16_MAX)
        throw ZxError(6, QStringLiteral("z_Translate"), QStringLiteral("Overflow"));
    return static_cast<int16_t>(rounded);
}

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
    if (State().QtTranslator) {
        QCoreApplication::removeTranslator(State().QtTranslator);
        delete State().QtTranslator;
    }
}

QColor ToQColor(int32_t oleColor)
{
    const auto value = static_cast<uint32_t>(oleColor);
    if ((value & 0x80000000u) == 0)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    struct SystemColour {
        uint32_t Index;
        QPalette::ColorRole Role;
    };
    static constexpr SystemColour systemColours[] = {
        {5, QPalette::Base},          {8, QPalette::Text},           {13, QPalette::Highlight},
        {14, QPalette::HighlightedText}, {15, QPalette::Button},     {16, QPalette::Mid},
        {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText}, {20, QPalette::Light},
        {21, QPalette::Shadow},       {22, QPalette::Midlight},      {23, QPalette::ToolTipText},
        {24, QPalette::ToolTipBase},
    };
    QPalette::ColorRole role = QPalette::Window;
    for (const SystemColour& colour : systemColours)
        if (colour.Index == (value & 0xFFu))
            role = colour.Role;
    return QPalette().color(role);
}

bool IsKxFrame(const QObject* object)
{
    return qstrcmp(object->metaObject()->className(), "kxFrame") == 0;
}

// Sets a colour property of a kxFrame in the type the control declares it with.
void SetColourProperty(QObject* object, const char* name, int32_t oleColor)
{
    const int index = object->metaObject()->indexOfProperty(name);
    if (index < 0)
        return;
    const QMetaProperty property = object->metaObject()->property(index);
    if (property.metaType() == QMetaType::fromType<QColor>())
        property.write(object, ToQColor(oleColor));
    else
        property.write(object, QVariant(oleColor));
}

void SetBackground(QWidget* widget, int32_t backColor, int32_t frameColor)
{
    if (IsKxFrame(widget)) {
        SetColourProperty(widget, "BackColor", backColor);
        SetColourProperty(widget, "FillColor", backColor);
        SetColourProperty(widget, "FrameColor", frameColor);
        return;
    }
    QPalette palette = widget->palette();
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        palette.setColor(QPalette::Base, ToQColor(backColor));
        view->setPalette(palette);
        return;
    }
    palette.setColor(QPalette::Window, ToQColor(backColor));
    palette.setColor(QPalette::Button, ToQColor(backColor));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool TakesBackground(const QWidget* widget)
{
    return IsKxFrame(widget) || qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

// A Tag part that is a number: digits with an optional sign, blanks around them.
std::optional<QString> NumberPart(const QString& part)
{
    bool ok = false;
    part.trimmed().toInt(&ok);
    return ok ? std::optional<QString>(part.trimmed()) : std::nullopt;
}

// The caption of the control in its own property, when it has one.
struct Caption {
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

std::optional<Caption> CaptionOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return Caption{[=] { return label->text(); }, [=](const QString& t) { label->setText(t); }};
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return Caption{[=] { return button->text(); }, [=](const QString& t) { button->setText(t); }};
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return Caption{[=] { return group->title(); }, [=](const QString& t) { group->setTitle(t); }};
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return Caption{[=] { return edit->text(); }, [=](const QString& t) { edit->setText(t); }};
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return Caption{[=] { return edit->toPlainText(); }, [=](const QString& t) { edit->setPlainText(t); }};
    if (IsKxFrame(widget))
        return Caption{[=] { return widget->property("Caption").toString(); },
                       [=](const QString& t) { widget->setProperty("Caption", t); }};
    return std::nullopt;
}

void TranslateIfFound(const QString& number, const QString& current, const std::function<void(const QString&)>& set)
{
    const QString translated = TLByTag(number, current);
    if (!translated.isEmpty())
        set(translated);
}

void TranslateWidget(QWidget* widget, const QString& tag)
{
    const qsizetype split = tag.indexOf(u'T');
    if (tag.isEmpty() || tag == QStringLiteral("-T-") || split < 0)
        return;
    if (const std::optional<QString> number = NumberPart(tag.left(split)))
        if (const std::optional<Caption> caption = CaptionOf(widget))
            TranslateIfFound(*number, caption->Get(), caption->Set);
    if (const std::optional<QString> number = NumberPart(tag.mid(split + 1)))
        TranslateIfFound(*number, widget->toolTip(), [=](const QString& t) { widget->setToolTip(t); });
}

void TranslateAction(QAction* action, const QString& tag)
{
    if (const std::optional<QString> number = NumberPart(tag))
        TranslateIfFound(*number, action->text(), [=](const QString& t) { action->setText(t); });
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
    Exit_Sprache();
    ZxTrap("Init_Sprache", "z_Translate", [&] {
        ProcessState& process = Process();
        const QString lang = modMain::GetSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QStringLiteral("0"));
        int16_t languageId = ToLanguageId(lang);
        if (languageId == 0)
            languageId = SystemLanguageId();
        if (languageId != LangGerman && LanguageFileName(languageId).isEmpty())
            languageId = LangEnglish;
        process.LanguageId = languageId;

        if (languageId != LangGerman) {
            if (LoadLanguageFile(languageId))
                process.HelpFilePath = ShippedFilePath(helpName);
            else
                process.LanguageId = languageId == LangEnglish ? LangGerman : LangEnglish;
        }
        InstallQtTranslation(process.LanguageId);

        if (saveLanguage)
            modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString::number(process.LanguageId));

        if (arguments.mid(1).join(u' ').contains(QStringLiteral("-TLMODUS"))) {
            State().TranslatorMode = true;
            LoadTextFromFile(ShippedFilePath(translatorFileName));
        }
    });
}

QString TLv(int32_t textId, const QString& germanDefault, const QList<QVariant>& args)
{
    QString text;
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

void TranslateForm(QWidget* form, int32_t backColor, int32_t frameColor)
{
    const bool translate = State().TranslatorMode || Process().LanguageId != LangGerman;
    if (!translate && backColor == -1)
        return;
    if (State().TranslatorMode && State().TranslationTable.Count() == 0)
        return;
    // Setting a text may replace a control's inner children, so the walk holds guarded pointers.
    const QList<QObject*> children = form->findChildren<QObject*>();
    const QList<QPointer<QObject>> guarded(children.begin(), children.end());
    for (QObject* object : guarded) {
        if (object == nullptr)
            continue;
        const QString tag = object->property(TagProperty).toString();
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (translate)
                TranslateAction(action, tag);
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr)
            continue;
        if (backColor != -1 && TakesBackground(widget))
            SetBackground(widget, backColor, frameColor);
        if (translate)
            TranslateWidget(widget, tag);
    }
}

void LoadTextFromFile(const QString& path)
{
    ZxTrap("LoadTextFromFile", "z_Translate", [&] {
        if (!QFileInfo::exists(path))
            return;
        LanguageState& state = State();
        state.TranslatorMode = true;
        state.TranslationTable.Clear();
        const bool read = ReadTextRecords(path, [&](int32_t textId, const QString&, const QString& translation) {
            AddOptions options;
            options.RaiseError = false;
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

}  // namespace z_Translate
