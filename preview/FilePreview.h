#pragma once

#include "core/PreviewKind.h"
#include "preview/PreviewExtensions.h"
#include "preview/PreviewViews.h"

#include <QString>
#include <cstdint>
#include <functional>

// What the preview reads of the result window: the row to show and the pane's state.
class PreviewHost {
public:
    struct Row {
        enum Level { None, Group, File };
        Level RowLevel = None;
        // A file row's path; an archive member is copied out first (empty when that failed).
        QString Path;
    };
    virtual ~PreviewHost() = default;
    // The current row, else the first highlighted one. `extract`: an archive member's copy as its path
    // (else the member's own path inside the archive).
    virtual Row previewRow(bool extract) = 0;
    // A group row: its pictures as thumbnails.
    virtual void Report_ShowTumbnails() = 0;
    // A file is rendered: returning to the group shown last builds its thumbnails again
    // (LastThumbnailGroup emptied; the thumbnail grid keeps it).
    virtual void ForgetThumbnailGroup() = 0;
    virtual void focusGrid() = 0;
    // The splitter's second pane (Splitter.Control2Visible) and the check mark of command 1.
    virtual bool paneVisible() const = 0;
    virtual void setPaneVisible(bool visible) = 0;
    virtual void invertPreviewCommand() = 0;
    virtual void setWaitCursor(bool on) = 0;
};

// Makes the media player, owned by whoever makes it (the pane): nullptr and the reason when it cannot.
using MediaPlayerFactory = std::function<PreviewMediaView*(QString& error)>;

// The views a pane is made of; the media player is made by Init_Vorschau.
struct PreviewViewSet {
    PreviewPaneViews& Pane;
    PreviewTextView& Text;
    PreviewBrowserView& Browser;
    PreviewPictureView& Picture;
};

// The preview pane's procedures of the result window: set-up, the extension strings, the pane toggle,
// the renderer, the clearing and the commands that add the current file's extension to a list.
// LastThumbnailGroup belongs to the thumbnail grid.
class FilePreview {
public:
    FilePreview(PreviewHost& host, PreviewViewSet views);

    // Makes the player (one kind on this system: the Qt player; a failure logs the two "INFO" lines),
    // and reads the extension strings.
    void Init_Vorschau(const MediaPlayerFactory& makePlayer);
    // The four PreviewExtensionString values from the main window's lists.
    void Init_Vorschau_Endungen();
    void Dateivorschau();
    void Vorschau_Anzeigen(bool force);
    void BildLöschen();
    // Commands 311, 312 and 318: the current file's extension into the text, browser or media list.
    void File_AddPreviewText() { addExtensionTo(PreviewText, "File_AddPreviewText"); }
    void File_AddPreviewIE() { addExtensionTo(PreviewBrowser, "File_AddPreviewIE"); }
    void File_AddPreviewMP() { addExtensionTo(PreviewMedia, "File_AddPreviewMP"); }

    // 0 no player, 2 the Qt player (1 was another system's older player).
    uint8_t MediaPlayerKind = 0;
    PreviewExtensionStrings PreviewExtensionString;
    QString LastPreviewPath;
    PreviewMediaView* player() const { return m_player; }

private:
    void render(const QString& path);
    void showError(const QString& path, const QString& error);
    void stopPlayer();
    void addExtensionTo(PreviewKind list, const char* procedure);

    PreviewHost& m_host;
    PreviewViewSet m_views;
    PreviewMediaView* m_player = nullptr;
};
