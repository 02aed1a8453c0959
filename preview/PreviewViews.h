#pragma once

#include <QString>

// The views of the result window's preview pane as the renderer drives them. The program's views
// are widgets (PreviewPane); tests drive the renderer with fakes.
enum class PreviewView { Text, Browser, Picture, Media };

// rtfVorschau: messages, plain text and rich text.
class PreviewTextView {
public:
    virtual ~PreviewTextView() = default;
    virtual void setText(const QString& text) = 0;
    // Before each file: no text, a white page, the program's font.
    virtual void resetText() = 0;
    // Shows the file as plain text (its head when it is large) or as rich text: an error text, or
    // empty when it is shown.
    virtual QString loadText(const QString& path, bool richText) = 0;
};

// WebBrowser1: web pages, PDF files and the pictures the browser list names.
class PreviewBrowserView {
public:
    virtual ~PreviewBrowserView() = default;
    // The file; an empty path gives the blank page.
    virtual void navigate(const QString& path) = 0;
};

// picVorschau with its loading box picLoad: the picture fitted into the pane, never enlarged, and
// fitted again when the pane changes size, without loading it again.
class PreviewPictureView {
public:
    virtual ~PreviewPictureView() = default;
    virtual void clearPicture() = 0;
    // An error text, or empty when the picture is shown.
    virtual QString loadPicture(const QString& path) = 0;
    // Every image of an icon file, one below the other; nothing when it is no icon file.
    virtual void showIconStrip(const QString& path) = 0;
};

// The media player: a file set plays at once.
class PreviewMediaView {
public:
    virtual ~PreviewMediaView() = default;
    virtual void play(const QString& path) = 0;
    // Stops and forgets the file.
    virtual void stop() = 0;
};

// The pane, the splitter's second pane: the view that is its control (Splitter.Control2), and
// which views are visible.
class PreviewPaneViews {
public:
    virtual ~PreviewPaneViews() = default;
    // Makes the view the pane's control, visible.
    virtual void showView(PreviewView view) = 0;
    virtual void hideView(PreviewView view) = 0;
    virtual bool viewVisible(PreviewView view) const = 0;
};
