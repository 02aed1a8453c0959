#include "core/z_Translate.h"

#include "core/ValueText.h"

namespace z_Translate {

QString TLv(int32_t /*textId*/, const QString& germanDefault, const QList<QVariant>& args)
{
    QString text = germanDefault;
    text.replace(QStringLiteral("%!"), QStringLiteral("\r\n"));
    for (qsizetype i = args.size(); i > 0; --i)
        text.replace(u'%' + QString::number(i), ValueText(args[i - 1]));
    return text;
}

}  // namespace z_Translate
