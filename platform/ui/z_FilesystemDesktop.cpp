/*
 * Carries out the program's browse, open, show and properties commands through the services that
 * Desktop() returns. Paths and URLs are first brought to one URL form, then handed to the file
 * manager, the desktop portal or the default application. Each D-Bus request carries its own
 * fallback, which runs only if the call fails: a properties window, the parent folder or a typed
 * command.
 */
#include "platform/ui/z_FilesystemDesktop.h"

#include "core/DiskName.h"
#include "core/Trap.h"
#include "platform/ui/DesktopServices.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QVariantMap>

namespace {

// The same text serves as service name and as interface name in CallFileManager.
const QString FileManagerService = u"org.freedesktop.FileManager1"_qs;
const QString FileManagerPath = u"/org/freedesktop/FileManager1"_qs;

QUrl UrlOf(const QString& fileOrUrl)
{
    const QUrl url(fileOrUrl);
    // A text like "https://..." is a URL; anything else, "C:" or "a:b" included, is a local path.
    if (url.isValid() && url.scheme().size() > 1 && !fileOrUrl.startsWith(u'/') && fileOrUrl.contains(u"://"))
        return url;
    // A relative path is made absolute because the receiving program may have another working
    // folder.
    return DiskName::toFileUrl(QFileInfo(fileOrUrl).absoluteFilePath());
}

// The interface's methods take a list of URIs and a startup id, which is left empty. Success means
// only that the file manager answered without an error.
void CallFileManager(const QString& method, const QUrl& item, std::function<void()> onFailure)
{
    const QStringList uris{item.toString(QUrl::FullyEncoded)};
    Desktop().CallDBus(FileManagerService, FileManagerPath, FileManagerService, method, {uris, QString()},
                       std::move(onFailure));
}

// Starts the user's command with the file as one argument of its own.
void OpenWithOwnCommand(const QString& file)
{
    // A cancelled question gives an empty text, which splits into no arguments, so nothing is
    // started. With "viewer --full" and the file "/tmp/a b.txt" the program is viewer and its
    // arguments are "--full" and "/tmp/a b.txt".
    QStringList arguments = QProcess::splitCommand(Desktop().AskForOpenCommand(file));
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    arguments.append(file);
    Desktop().StartDetached(program, arguments);
}

// Asks the desktop portal for its program chooser first; the "ask" option requests the choice even
// where a default exists. The user is asked to type a command only when that call fails. The file
// name is copied into the callback, as the answer can come after this function has returned.
void ChooseProgramFor(const QString& file)
{
    const QUrl url = UrlOf(file);
    const QVariantMap options{{u"ask"_qs, true}};
    Desktop().CallDBus(u"org.freedesktop.portal.Desktop"_qs, u"/org/freedesktop/portal/desktop"_qs,
                       u"org.freedesktop.portal.OpenURI"_qs, u"OpenURI"_qs,
                       {QString(), url.toString(QUrl::FullyEncoded), options},
                       [file] { OpenWithOwnCommand(file); });
}

bool HasAssociation(const QString& file)
{
    const QUrl url = UrlOf(file);
    // The type lookup needs a local file, so other URLs count as associated and are left to
    // OpenUrl.
    if (!url.isLocalFile())
        return true;
    return Desktop().HasDefaultApplication(QMimeDatabase().mimeTypeForFile(DiskName::fromFileUrl(url)).name());
}

}  // namespace

namespace z_Filesystem {

QString xBrowse(QWidget* owner, const QString& prompt, const QString& startFolder)
{
    return ZxTrap("xBrowse", "z_Filesystem", [&] {
        // An empty start folder would leave the choice to the dialog, so the home folder is given.
        // A cancelled dialog returns an empty text.
        const QString start = startFolder.isEmpty() ? QDir::homePath() : startFolder;
        return QFileDialog::getExistingDirectory(owner, prompt, start);
    }, prompt, startFolder);
}

void xShowFileAttributesWide(const QString& path, QWidget* owner)
{
    ZxTrap("xShowFileAttributesWide", "z_Filesystem", [&] {
        // The owner may be gone when the answer comes; the fallback window then has no owner.
        QPointer<QWidget> guardedOwner(owner);
        CallFileManager(u"ShowItemProperties"_qs, UrlOf(path),
                        [path, guardedOwner] { Desktop().ShowOwnProperties(path, guardedOwner.data()); });
    }, path);
}

// Verb, parameters, working folder and show command have no meaning for a desktop association.
void xShellExecute(const QString& /*verb*/, const QString& file, const QString& /*parameters*/,
                   const QString& /*workingFolder*/, int32_t /*showCommand*/, bool openWith)
{
    // The chooser is reached in three ways: on request, when no program is known for the type, or
    // when opening fails below. The last is still needed because HasAssociation is also true when
    // the desktop cannot tell.
    if (openWith || !HasAssociation(file)) {
        ChooseProgramFor(file);
        return;
    }
    if (!Desktop().OpenUrl(UrlOf(file)))
        ChooseProgramFor(file);
}

// Only file and openWith affect the outcome, as xShellExecute ignores the rest.
void xOpenFile(const QString& file, const QString& parameters, bool openWith)
{
    xShellExecute(u"Open"_qs, file, parameters, QString(), 1, openWith);
}

// Goes straight to the desktop's association, without the type check or the chooser.
void xOpenFolder(const QString& folder)
{
    Desktop().OpenUrl(UrlOf(folder));
}

void xShowInExplorer(const QString& path)
{
    const QFileInfo item(path);
    // The parent is worked out now and copied into the fallback: for "/home/a/b.txt" the file
    // manager is asked to show the file, and if that fails "/home/a" is opened without marking it.
    const QString parent = item.absolutePath();
    CallFileManager(u"ShowItems"_qs, UrlOf(path), [parent] { Desktop().OpenUrl(UrlOf(parent)); });
}

}  // namespace z_Filesystem
