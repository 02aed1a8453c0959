/*
 * Replaces the desktop services in tests and starts nothing itself. Each call appends what it was
 * asked to a public list, and public fields decide the answer. A test sets those fields first,
 * runs the code that uses the service, then reads the lists, which keep call order.
 */
#pragma once

#include "platform/ui/DesktopServices.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <utility>
#include <vector>

struct DBusCall {
    QString Service;
    QString Method;
    QVariantList Arguments;
};

// Records what the helpers ask of the desktop; D-Bus answers with failure when told to.
class FakeDesktop : public DesktopServices {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        Started.push_back({program, arguments});
        return true;
    }
    bool OpenUrl(const QUrl& url) override
    {
        Opened.append(url);
        return OpenUrlWorks;
    }
    bool HasDefaultApplication(const QString& mimeType) override
    {
        AskedTypes.append(mimeType);
        return HasDefault;
    }
    // The two unnamed strings are dropped, so tests cannot check them. The call is recorded before
    // onFailure runs, and onFailure runs before this returns, so whatever the fallback asks for is
    // already in the lists when the caller continues.
    void CallDBus(const QString& service, const QString&, const QString&, const QString& method,
                  const QVariantList& arguments, std::function<void()> onFailure) override
    {
        Calls.push_back({service, method, arguments});
        if (DBusFails)
            onFailure();
    }
    QString AskForOpenCommand(const QString& file) override
    {
        AskedFiles.append(file);
        return Command;
    }
    void ShowOwnProperties(const QString& path, QWidget*) override { PropertiesShown.append(path); }

    bool OpenUrlWorks = true;
    bool HasDefault = true;
    bool DBusFails = true;
    QString Command;
    std::vector<std::pair<QString, QStringList>> Started;
    QList<QUrl> Opened;
    QStringList AskedTypes;
    QStringList AskedFiles;
    QStringList PropertiesShown;
    std::vector<DBusCall> Calls;
};
