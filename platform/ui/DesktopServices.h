#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>

class QWidget;

// What the open, show and properties helpers need of the desktop. Outside programs get argument lists,
// never a shell line; D-Bus calls are asynchronous with a short time-out, so a hung file manager never
// blocks the program. Tests put a fake in place with SetDesktopServices.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // Hands the URL to the desktop's association; false when nothing could take it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // False only when the desktop knows no program for the type; true when it cannot tell.
    virtual bool HasDefaultApplication(const QString& mimeType) = 0;
    // A session-bus method call; onFailure runs when it fails or gets no answer in time.
    virtual void CallDBus(const QString& service, const QString& path, const QString& interface,
                          const QString& method, const QVariantList& arguments, std::function<void()> onFailure) = 0;
    // Asks the user for a program to open the file with ("program --option"); "" when cancelled.
    virtual QString AskForOpenCommand(const QString& file) = 0;
    // Shows the item's properties in a window of our own.
    virtual void ShowOwnProperties(const QString& path, QWidget* owner) = 0;
};

// The services in use: the real desktop unless a test put another in place.
DesktopServices& Desktop();
// Puts services in place (nullptr restores the real desktop); returns the previous ones.
DesktopServices* SetDesktopServices(DesktopServices* services);
