#pragma once

#include <QString>

class QWidget;

// What the thumbnail grid needs of the result window's preview pane around it.
class ThumbnailHost {
public:
    virtual ~ThumbnailHost() = default;
    // Clears every preview view; the empty text view is the pane's control afterwards.
    virtual void BildLöschen() = 0;
    // Makes the view the pane's control (the splitter's second pane).
    virtual void ShowPreviewControl(QWidget* view) = 0;
    // The text of the thumbnail-size box of the Optionen menu.
    virtual QString ThumbnailSizeText() const = 0;
    // The text of the status bar's first pane, put back when the grid is made.
    virtual QString StatusText() const = 0;
};
