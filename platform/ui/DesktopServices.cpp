/*
 * Connects the program to the desktop through one replaceable object. Callers reach it through
 * Desktop(), which follows a pointer that starts at the real implementation and can be swapped by
 * SetDesktopServices. The real one starts programs, asks xdg-mime, sends D-Bus calls and shows
 * dialogs. Opening a URL and the type query answer directly, while a D-Bus failure is reported
 * through a callback.
 */
#include "platform/ui/DesktopServices.h"

#include "core/DiskName.h"
#include "core/z_Translate.h"
#include "platform/DetachedProgram.h"
#include "platform/ui/FilePropertiesDialog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int DBusTimeoutMs = 2000;
constexpr int MimeQueryTimeoutMs = 2000;

class SystemDesktopServices final : public DesktopServices {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        return StartDetachedProgram(program, arguments);
    }

    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool HasDefaultApplication(const QString& mimeType) override
    {
        const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_qs);
        // Without the tool nothing is known about the type, and true lets the caller try a normal
        // open.
        if (xdgMime.isEmpty())
            return true;
        QProcess query;
        query.start(xdgMime, {u"query"_qs, u"default"_qs, mimeType});
        // This blocks the calling thread for up to the time-out. It also returns false when the
        // tool could not be started; the kill and the short second wait end a process that is
        // still running before query is destroyed.
        if (!query.waitForFinished(MimeQueryTimeoutMs)) {
            query.kill();
            query.waitForFinished(100);
            return true;
        }
        // Only a successful run with blank output means that no program is set; a non-zero exit
        // code counts as "cannot tell".
        return query.exitCode() != 0 || !query.readAllStandardOutput().trimmed().isEmpty();
    }

    void CallDBus(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments, std::function<void()> onFailure) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Here onFailure runs before CallDBus returns, in the other cases later from the event
        // loop, so callers must cope with both.
        if (!bus.isConnected()) {
            onFailure();
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(arguments);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, DBusTimeoutMs));
        // The watcher has no parent and frees itself after the answer, with deleteLater because it
        // is still emitting its signal. The callback is moved into the connection, so it outlives
        // this call.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* finished) {
                             if (finished->isError())
                                 onFailure();
                             finished->deleteLater();
                         });
    }

    QString AskForOpenCommand(const QString& file) override
    {
        bool accepted = false;
        const QString command = QInputDialog::getText(
            nullptr, z_Translate::TL(4901, u"Öffnen mit"_qs),
            z_Translate::TL(4902, u"Programm zum Öffnen von '%1':"_qs, DiskName::forDisplay(QFileInfo(file).fileName())), QLineEdit::Normal,
            QString(), &accepted);
        // An accepted but blank input gives the same empty text as a cancelled one.
        return accepted ? command.trimmed() : QString();
    }

    void ShowOwnProperties(const QString& path, QWidget* owner) override
    {
        auto* dialog = new FilePropertiesDialog(path, owner);
        // show() returns at once and nobody keeps the pointer, so the dialog has to delete itself
        // when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
};

DesktopServices& SystemDesktop()
{
    static SystemDesktopServices system;
    return system;
}

// Returns the pointer by reference so that SetDesktopServices can replace it; it is set to the
// real desktop on first use.
DesktopServices*& Current()
{
    static DesktopServices* current = &SystemDesktop();
    return current;
}

}  // namespace

DesktopServices& Desktop()
{
    return *Current();
}

// The object is not owned: it must live until another one is put in place. Passing the returned
// pointer back restores the earlier state.
DesktopServices* SetDesktopServices(DesktopServices* services)
{
    DesktopServices* previous = Current();
    Current() = services != nullptr ? services : &SystemDesktop();
    return previous;
}
