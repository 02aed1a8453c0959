/*
 * Translates between key presses and the texts that name them, in both directions. ShortcutKeyText
 * puts modifier prefixes before the name found by keyName; KeySequence strips the same prefixes
 * and gives the rest to keyOf. Both directions share the two tables, so a change to a name or to
 * the prefix order alters what is written and also which existing texts can still be read.
 */
#include "commands/ShortcutKeys.h"

#include <array>

namespace ShortcutKeys {
namespace {

struct NamedKey {
    const char* Name;
    int Key;
    bool Keypad;
};

// The keys besides letters, digits and function keys. The separator is the keypad's comma; "Print"
// is the print key, not print screen.
constexpr std::array<NamedKey, 15> NamedKeys{{
    {"Space", Qt::Key_Space, false},
    {"Del", Qt::Key_Delete, false},
    {"Backspace", Qt::Key_Backspace, false},
    {"Enter", Qt::Key_Return, false},
    {"Ins", Qt::Key_Insert, false},
    {"Num *", Qt::Key_Asterisk, true},
    {"Num +", Qt::Key_Plus, true},
    {"Separator", Qt::Key_Comma, true},
    {"Num -", Qt::Key_Minus, true},
    {"Num .", Qt::Key_Period, true},
    {"Num /", Qt::Key_Slash, true},
    {"Pause", Qt::Key_Pause, false},
    {"Print", Qt::Key_Printer, false},
    {"Scrl Lock", Qt::Key_ScrollLock, false},
    // The keypad's Enter is the same key as the main one.
    {"Enter", Qt::Key_Enter, true},
}};

// The array order is the order in which prefixes are written and the only order in which they are
// accepted.
constexpr std::array<std::pair<const char*, Qt::KeyboardModifier>, 3> Modifiers{{
    {"Ctrl+", Qt::ControlModifier},
    {"Alt+", Qt::AltModifier},
    {"Shift+", Qt::ShiftModifier},
}};

// Ranges are tried before the table. F1 is outside the function key range and has no row, so it
// ends as an empty name.
QString keyName(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !keypad)
        return QString(QChar(u'A' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? QStringLiteral("NUM ") : QString()) + QChar(u'0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F2 && key <= Qt::Key_F16)
        return QStringLiteral("F%1").arg(2 + (key - Qt::Key_F2));
    // The keypad flag must match too: an asterisk gets its name "Num *" only when it comes from
    // the keypad.
    for (const NamedKey& named : NamedKeys)
        if (named.Key == key && named.Keypad == keypad)
            return QString::fromLatin1(named.Name);
    // Keys some keyboards send either way (Del, Ins and Enter on the keypad with Num Lock off).
    for (const NamedKey& named : NamedKeys)
        if (named.Key == key && !named.Keypad && keypad &&
            (key == Qt::Key_Delete || key == Qt::Key_Insert))
            return QString::fromLatin1(named.Name);
    return QString();
}

// The key and keypad flag a key name stands for; key 0 for no name of the set.
std::pair<int, bool> keyOf(const QString& name)
{
    // Only capitals count, so "a" names no key. The limit of 128 keeps out digits of other
    // scripts, which isDigit accepts but whose distance from '0' is no digit value.
    if (name.size() == 1) {
        const QChar c = name.front();
        if (c >= u'A' && c <= u'Z')
            return {Qt::Key_A + (c.unicode() - u'A'), false};
        if (c.isDigit() && c.unicode() < 128)
            return {Qt::Key_0 + (c.unicode() - u'0'), false};
    }
    if (name.size() == 5 && name.startsWith(QLatin1String("NUM ")) && name.back() >= u'0' && name.back() <= u'9')
        return {Qt::Key_0 + (name.back().unicode() - u'0'), true};
    // "F12" gives 12 and so Key_F2 + 10. "F1" and "F05" fail the test and match no table row
    // either; a lone "F" was already taken as the letter.
    if (name.size() >= 2 && name.front() == u'F') {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok);
        if (ok && number >= 2 && number <= 16 && !name.mid(1).startsWith(u'0'))
            return {Qt::Key_F2 + (number - 2), false};
    }
    // The first match wins, so "Enter" always gives the main key; its keypad row serves only
    // keyName.
    for (const NamedKey& named : NamedKeys)
        if (name == QLatin1String(named.Name))
            return {named.Key, named.Keypad};
    return {0, false};
}

}  // namespace

QString ShortcutKeyText(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const QString name = keyName(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    if (name.isEmpty())
        return QString();
    QString text;
    for (const auto& [prefix, modifier] : Modifiers)
        if (modifiers.testFlag(modifier))
            text += QLatin1String(prefix);
    return text + name;
}

QKeySequence KeySequence(const QString& text)
{
    QString rest = text;
    Qt::KeyboardModifiers modifiers;
    // Each prefix is tried once in table order. "Shift+Ctrl+A" loses only "Shift+", and the
    // remaining "Ctrl+A" is no key name, so the result is empty.
    for (const auto& [prefix, modifier] : Modifiers) {
        if (rest.startsWith(QLatin1String(prefix)) && rest.size() > int(qstrlen(prefix))) {
            modifiers |= modifier;
            rest = rest.mid(int(qstrlen(prefix)));
        }
    }
    const auto [key, keypad] = keyOf(rest);
    if (key == 0)
        return QKeySequence();
    if (keypad)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

}  // namespace ShortcutKeys
