// The window's placement in section "Form" of the settings file: the normal-state rectangle in
// twips and the window state, which the first activation applies.
#include "setup/frmMain.h"

#include "controls/kxCommon/kxUnits.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/z_INI.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString Section = QStringLiteral("Form");
constexpr int DefaultWidthTwips = 9765;
constexpr int DefaultHeightTwips = 10035;

int32_t storedTwips(const QString& key, int32_t defaultValue)
{
    return StoredValue::wholeNumber(
        z_INI::ProfileGetItem(Section, key, QString::number(defaultValue), Process().SettingsFilePath), defaultValue);
}

void storeTwips(const QString& key, double twips)
{
    z_INI::ProfileSetItem(Section, key, QString::number(vbRound(twips)), Process().SettingsFilePath);
}

}  // namespace

void frmMain::Init_Fensterposition()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const double tx = TwipsPerPixelX(*this);
    const double ty = TwipsPerPixelY(*this);
    QSize size(vbRound(storedTwips(QStringLiteral("MainW"), DefaultWidthTwips) / tx),
               vbRound(storedTwips(QStringLiteral("MainH"), DefaultHeightTwips) / ty));
    size = size.expandedTo(minimumSizeHint()).boundedTo(available.size());
    const QPoint centred = available.center() - QPoint(size.width() / 2, size.height() / 2);
    QPoint place(vbRound(storedTwips(QStringLiteral("MainL"), vbRound(centred.x() * tx)) / tx),
                 vbRound(storedTwips(QStringLiteral("MainT"), vbRound(centred.y() * ty)) / ty));
    // Kept within the screen.
    place.setX(std::clamp(place.x(), available.left(), available.right() - size.width() + 1));
    place.setY(std::clamp(place.y(), available.top(), available.bottom() - size.height() + 1));
    resize(size);
    move(place);
}

void frmMain::FensterpositionSpeichern()
{
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QRect normal = state == 0 || normalGeometry().isEmpty() ? geometry() : normalGeometry();
    const double tx = TwipsPerPixelX(*this);
    const double ty = TwipsPerPixelY(*this);
    z_INI::ProfileSetItem(Section, QStringLiteral("MainWindowState"), QString::number(state),
                          Process().SettingsFilePath);
    storeTwips(QStringLiteral("MainL"), normal.x() * tx);
    storeTwips(QStringLiteral("MainT"), normal.y() * ty);
    storeTwips(QStringLiteral("MainW"), normal.width() * tx);
    storeTwips(QStringLiteral("MainH"), normal.height() * ty);
}
