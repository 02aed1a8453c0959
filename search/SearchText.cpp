#include "search/SearchText.h"

#include <QtGlobal>

namespace SearchText {

void LowerUtf8(std::string_view text, std::string& out)
{
    out.assign(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            out = ToQString(text).toLower().toStdString();
            return;
        }
        if (byte >= 'A' && byte <= 'Z')
            c = static_cast<char>(byte - 'A' + 'a');
    }
}

std::string LowerUtf8(std::string_view text)
{
    std::string out;
    LowerUtf8(text, out);
    return out;
}

QString ReplaceSystemVariables(const QString& text)
{
    QString result;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'%', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0) {
            result += text.mid(from);
            break;
        }
        result += text.mid(from, open - from);
        const QString name = text.mid(open + 1, close - open - 1);
        const QString value = name.isEmpty() ? QString() : qEnvironmentVariable(name.toLocal8Bit().constData());
        if (value.isEmpty()) {
            // Not a variable: keep the first percent sign and try again from the second.
            result += text.mid(open, close - open);
            from = close;
        } else {
            result += value;
            from = close + 1;
        }
    }
    return result;
}

}  // namespace SearchText
