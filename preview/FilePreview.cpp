/*
 * Drives the preview pane: it takes the current row from the host, picks a view by the file's
 * extension and shows the file there. Vorschau_Anzeigen decides whether there is anything to draw
 * and render does the drawing; failures of both end as text in the pane. LastPreviewPath links the
 * calls: it names the file on show, suppresses a second drawing of it and is emptied whenever the
 * next call has to draw again. The extension strings must be read from the main window's lists
 * before a file can be matched to a view.
 */
#include "preview/FilePreview.h"

#include "core/MainWindowHooks.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "platform/z_Filesystem.h"

#include <QScopeGuard>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmDuplikateSuchen";

QString ErrorText(const ZxError& error)
{
    return QString::number(error.Number) + QStringLiteral(" - ") + error.Description;
}

}  // namespace

// The view set is copied but holds references, so the host and all views must outlive this object.
FilePreview::FilePreview(PreviewHost& host, PreviewViewSet views) : m_host(host), m_views(views) {}

void FilePreview::Init_Vorschau(const MediaPlayerFactory& makePlayer)
{
    ZxTrap("Init_Vorschau", Module, [&] {
        // Set first, so that an attempt without success leaves "no player". An empty factory
        // counts as a failure with an empty reason.
        MediaPlayerKind = 0;
        QString error;
        m_player = makePlayer ? makePlayer(error) : nullptr;
        if (m_player) {
            MediaPlayerKind = 2;
        } else {
            // The older player of the first attempt's fallback does not exist here: both lines tell why.
            const QString reason = QStringLiteral("0 - ") + error;
            modMain::LogProtokoll(TL(3677, "INFO: %1", reason));
            modMain::LogProtokoll(TL(3678, "INFO: %1", reason));
        }
        Init_Vorschau_Endungen();
    });
}

void FilePreview::Init_Vorschau_Endungen()
{
    ZxTrap("Init_Vorschau_Endungen", Module, [&] {
        const MainWindowHooks* lists = MainWindow::Hooks();
        const auto string = [lists](PreviewKind kind) {
            // Without main window hooks each kind gets its string from an empty list.
            return ::PreviewExtensionString(lists ? lists->checkedPreviewExtensions(kind) : QStringList());
        };
        PreviewExtensionString.Text = string(PreviewText);
        PreviewExtensionString.Browser = string(PreviewBrowser);
        PreviewExtensionString.Picture = string(PreviewPicture);
        PreviewExtensionString.Media = string(PreviewMedia);
    });
}

void FilePreview::Dateivorschau()
{
    ZxTrap("Dateivorschau", Module, [&] {
        m_host.invertPreviewCommand();
        // The pane's own state is reversed, not the check mark's, so the two agree only if they
        // agreed before. Hiding goes through BildLöschen, which empties LastPreviewPath; showing
        // the pane again therefore draws the same file anew.
        const bool shown = !m_host.paneVisible();
        m_host.setPaneVisible(shown);
        if (shown)
            Vorschau_Anzeigen(false);
        else
            BildLöschen();
    });
}

void FilePreview::Vorschau_Anzeigen(bool force)
{
    QString path;
    bool waiting = false;
    // The guard resets the cursor on every way out, after the error handler too, but only if this
    // call had set it; the early returns leave it alone.
    const auto cursor = qScopeGuard([&] {
        if (waiting)
            m_host.setWaitCursor(false);
    });
    // Its failures show in the pane, never in the error dialog.
    ZxTry(
        [&] {
            const PreviewHost::Row row = m_host.previewRow(true);
            if (row.RowLevel == PreviewHost::Row::None) {
                BildLöschen();
                return;
            }
            if (row.RowLevel == PreviewHost::Row::Group) {
                m_host.Report_ShowTumbnails();
                return;
            }
            path = row.Path;
            // Unknown formats and failed files leave LastPreviewPath empty, so they are tried
            // again on each call. A file on show is redrawn only with force, which addExtensionTo
            // uses because the path stays the same while its kind may change.
            if (path == LastPreviewPath && !force)
                return;
            m_host.setWaitCursor(true);
            waiting = true;
            render(path);
        },
        [&](const ZxError& error) { showError(path, ErrorText(error)); });
}

void FilePreview::render(const QString& path)
{
    LastPreviewPath.clear();
    m_host.ForgetThumbnailGroup();
    m_views.Picture.clearPicture();
    m_views.Browser.navigate(QString());
    m_views.Text.resetText();
    LastPreviewPath = path;
    const QString key = PreviewExtensionKey(path);
    const PreviewKind kind = PreviewExtensionString.kindOf(key);

    PreviewPaneViews& pane = m_views.Pane;
    // Views the new kind does not use are hidden before the new content loads. The text view stays
    // for text and unknown formats, which both write into it.
    if (kind != PreviewBrowser)
        pane.hideView(PreviewView::Browser);
    if (kind != PreviewPicture)
        pane.hideView(PreviewView::Picture);
    if (kind == PreviewBrowser || kind == PreviewPicture || kind == PreviewMedia)
        pane.hideView(PreviewView::Text);
    if (kind != PreviewMedia)
        stopPlayer();

    switch (kind) {
    case PreviewNone:
        m_views.Text.setText(QStringLiteral("\r\n") + TL(3734, " - Unbekanntes Format - "));
        // Emptied so that the next call looks the extension up again.
        LastPreviewPath.clear();
        pane.showView(PreviewView::Text);
        break;
    case PreviewText:
        // A load failure comes back as text, not as an exception; showError then brings up the
        // text view and the normal showView is skipped.
        if (const QString error = m_views.Text.loadText(path, key == QLatin1String("/rtf/")); !error.isEmpty()) {
            showError(path, error);
            return;
        }
        pane.showView(PreviewView::Text);
        break;
    case PreviewBrowser:
        m_views.Browser.navigate(path);
        pane.showView(PreviewView::Browser);
        m_host.focusGrid();
        break;
    case PreviewPicture:
        // Only the lower-case ending is an icon strip; "x.ICO" loads as one picture.
        if (path.endsWith(QLatin1String(".ico"))) {
            m_views.Picture.showIconStrip(path);
        } else if (const QString error = m_views.Picture.loadPicture(path); !error.isEmpty()) {
            showError(path, error);
            return;
        }
        pane.showView(PreviewView::Picture);
        break;
    case PreviewMedia:
        // Without a player no view is shown here; the other three were hidden above.
        if (m_player) {
            m_player->play(path);
            pane.showView(PreviewView::Media);
        }
        break;
    }
}

// Serves both the failures that render gets back as text and the errors caught in
// Vorschau_Anzeigen.
void FilePreview::showError(const QString& path, const QString& error)
{
    LastPreviewPath.clear();
    m_views.Pane.showView(PreviewView::Text);
    m_views.Text.setText(TL(3735, "Die Datei '%1' kann nicht angezeigt werden!%!%!", path) + QStringLiteral("ERROR: ")
                         + error);
}

void FilePreview::stopPlayer()
{
    // Callers need not check for a player; stopping also hides the media view.
    if (!m_player)
        return;
    m_player->stop();
    m_views.Pane.hideView(PreviewView::Media);
}

void FilePreview::BildLöschen()
{
    ZxTrap("BildLöschen", Module, [&] {
        PreviewPaneViews& pane = m_views.Pane;
        // A browser view that is already hidden is not navigated again. At the end the empty text
        // view is the one on show.
        if (pane.viewVisible(PreviewView::Browser)) {
            m_views.Browser.navigate(QString());
            pane.hideView(PreviewView::Browser);
        }
        pane.hideView(PreviewView::Picture);
        stopPlayer();
        m_views.Picture.clearPicture();
        m_views.Text.setText(QString());
        LastPreviewPath.clear();
        pane.showView(PreviewView::Text);
    });
}

void FilePreview::addExtensionTo(PreviewKind list, const char* procedure)
{
    ZxTrap(procedure, Module, [&] {
        // Only the extension is needed, so an archive member is not copied out as it is for
        // display.
        const PreviewHost::Row row = m_host.previewRow(false);
        if (row.RowLevel != PreviewHost::Row::File)
            return;
        QString extension = z_Filesystem::xGetExtension(row.Path).toLower();
        MainWindowHooks* lists = MainWindow::Hooks();
        if (extension.isEmpty() || lists == nullptr)
            return;
        lists->TextendungHinzufügen(extension, list, true);
        lists->DateiEndungenPruefen(extension, list);
        // The order matters: the lists change first, the strings are rebuilt from them, and only
        // then can the forced drawing find the new kind.
        Init_Vorschau_Endungen();
        if (m_host.paneVisible())
            Vorschau_Anzeigen(true);
    });
}
