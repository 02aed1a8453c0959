#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace z_Translate {

// The text of a number in the interface language, "%!" as a line break and "%1", "%2", ... filled
// with the arguments in their text form.
QString TLv(int32_t textId, const QString& germanDefault, const QList<QVariant>& args);

template <class... Args>
QString TL(int32_t textId, const QString& germanDefault, const Args&... args)
{
    return TLv(textId, germanDefault, QList<QVariant>{QVariant::fromValue(args)...});
}

}  // namespace z_Translate
