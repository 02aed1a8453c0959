/*
 * Completes an address with a web scheme where it has none and hands it to the desktop, all inside
 * ZxTrap.
 */
#include "core/ui/z_Internet.h"

#include "core/Trap.h"

#include <QDesktopServices>
#include <QUrl>

namespace z_Internet {

void StartURL(QString& address)
{
    ZxTrap("StartURL", "z_Internet", [&] {
        if (!address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) &&
            !address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
            address.prepend(QStringLiteral("http://"));
        // TolerantMode accepts small slips in typed addresses, such as a blank, which it encodes
        // as %20.
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    });
}

}  // namespace z_Internet
