/*
 * Walks once through all objects below a form, colouring the widgets that take a background and
 * replacing texts by the numbers in each object's Tag property. A widget's Tag holds a caption
 * number and a tooltip number with a T between them; an action's Tag is one plain number. TLByTag
 * supplies the new text, and an empty answer leaves the old one standing. Colours arrive as OLE
 * numbers and pass through ToQColor on their way into a palette or a QColor property. Colouring
 * and translating are decided separately, so either can run without the other. The form itself is
 * not part of the walk.
 */
#include "core/ui/z_TranslateForm.h"

#include "core/ProcessState.h"
#include "core/z_Translate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <optional>

// Translating and colouring forms, apart from the texts so that code without windows links no widget library.
namespace z_Translate {

namespace {

QColor ToQColor(int32_t oleColor)
{
    // Unsigned, so that the test of the top bit and the shifts do not depend on the sign.
    const auto value = static_cast<uint32_t>(oleColor);
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0.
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
    // Stands for system colours the table does not list: 0x8000000F has index 15 and becomes
    // Button, while index 1 finds no row and stays Window.
    QPalette::ColorRole role = QPalette::Window;
    for (const SystemColour& colour : systemColours)
        if (colour.Index == (value & 0xFFu))
            role = colour.Role;
    return QPalette().color(role);
}

// Compares the class name, so this code needs no header of the control. The match is exact: a
// subclass with its own Q_OBJECT does not count as a kxFrame.
bool IsKxFrame(const QObject* object)
{
    return qstrcmp(object->metaObject()->className(), "kxFrame") == 0;
}

// Sets a colour property of a kxFrame in the type the control declares it with.
void SetColourProperty(QObject* object, const char* name, int32_t oleColor)
{
    const int index = object->metaObject()->indexOfProperty(name);
    // A control without this property is skipped, so the caller can try all three names.
    if (index < 0)
        return;
    const QMetaProperty property = object->metaObject()->property(index);
    // A QColor property gets the converted colour, any other type the OLE number unchanged.
    if (property.metaType() == QMetaType::fromType<QColor>())
        property.write(object, ToQColor(oleColor));
    else
        property.write(object, QVariant(oleColor));
}

void SetBackground(QWidget* widget, int32_t backColor, int32_t frameColor)
{
    // A kxFrame gets its colours through its own properties, and its palette stays untouched.
    if (IsKxFrame(widget)) {
        SetColourProperty(widget, "BackColor", backColor);
        SetColourProperty(widget, "FillColor", backColor);
        SetColourProperty(widget, "FrameColor", frameColor);
        return;
    }
    // Starts from the widget's present palette, so the roles not set here keep their colours.
    QPalette palette = widget->palette();
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        // Item views paint the area behind their items with Base, so Window and Button would not
        // colour it.
        palette.setColor(QPalette::Base, ToQColor(backColor));
        view->setPalette(palette);
        return;
    }
    palette.setColor(QPalette::Window, ToQColor(backColor));
    palette.setColor(QPalette::Button, ToQColor(backColor));
    widget->setPalette(palette);
    // A child widget normally lets its parent show through; without this the Window colour of a
    // label would not appear.
    widget->setAutoFillBackground(true);
}

// Controls outside this list, such as line edits, keep their background.
bool TakesBackground(const QWidget* widget)
{
    return IsKxFrame(widget) || qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

// A Tag part that is a number: digits with an optional sign, blanks around them.
std::optional<QString> NumberPart(const QString& part)
{
    bool ok = false;
    // An empty part fails the conversion and so counts as no number. The trimmed text is returned
    // rather than the integer, because TLByTag is given the number as text.
    part.trimmed().toInt(&ok);
    return ok ? std::optional<QString>(part.trimmed()) : std::nullopt;
}

// The caption of the control in its own property, when it has one.
struct Caption {
    // Both functions hold the bare widget pointer, so a Caption must not be used after its widget
    // is gone.
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

// For line edits and plain text fields the content itself counts as the caption. Widgets of other
// kinds give nullopt, and then only their tooltip can be translated.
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

// The current text goes along to TLByTag; the setter is not called for an empty answer, so a
// failed lookup cannot blank a control.
void TranslateIfFound(const QString& number, const QString& current, const std::function<void(const QString&)>& set)
{
    const QString translated = TLByTag(number, current);
    if (!translated.isEmpty())
        set(translated);
}

void TranslateWidget(QWidget* widget, const QString& tag)
{
    // The first T divides the Tag: "120T45" means caption 120 and tooltip 45, "120T" the caption
    // alone and "T45" the tooltip alone. A Tag without a T changes nothing.
    const qsizetype split = tag.indexOf(u'T');
    if (tag.isEmpty() || tag == QStringLiteral("-T-") || split < 0)
        return;
    if (const std::optional<QString> number = NumberPart(tag.left(split)))
        if (const std::optional<Caption> caption = CaptionOf(widget))
            TranslateIfFound(*number, caption->Get(), caption->Set);
    // Checked apart from the caption, so an unusable left half does not stop the tooltip.
    if (const std::optional<QString> number = NumberPart(tag.mid(split + 1)))
        TranslateIfFound(*number, widget->toolTip(), [=](const QString& t) { widget->setToolTip(t); });
}

void TranslateAction(QAction* action, const QString& tag)
{
    // The whole Tag must be a number here; a widget's form such as "12T" leaves the action as it
    // is.
    if (const std::optional<QString> number = NumberPart(tag))
        TranslateIfFound(*number, action->text(), [=](const QString& t) { action->setText(t); });
}

}  // namespace

void TranslateForm(QWidget* form, int32_t backColor, int32_t frameColor)
{
    // The designed texts are German, so German needs no lookup except in translator mode.
    const bool translate = TranslatorMode() || Process().LanguageId != LangGerman;
    if (!translate && backColor == -1)
        return;
    // Leaves before the walk, so with an empty translator table the form is not coloured either.
    if (TranslatorMode() && TranslatorTableEmpty())
        return;
    // Setting a text may replace a control's inner children, so the walk holds guarded pointers.
    const QList<QObject*> children = form->findChildren<QObject*>();
    const QList<QPointer<QObject>> guarded(children.begin(), children.end());
    for (QObject* object : guarded) {
        // The object was deleted by an earlier step of this loop, which cleared its QPointer.
        if (object == nullptr)
            continue;
        const QString tag = object->property(TagProperty).toString();
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (translate)
                TranslateAction(action, tag);
            // An action is not a widget and has no background to set.
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        // Layouts, timers and other objects that are not widgets end here.
        if (widget == nullptr)
            continue;
        // Colouring does not look at the Tag, so untagged controls are coloured too.
        if (backColor != -1 && TakesBackground(widget))
            SetBackground(widget, backColor, frameColor);
        if (translate)
            TranslateWidget(widget, tag);
    }
}

}  // namespace z_Translate
