#pragma once

#include "preview/PreviewViews.h"

#include <QTextBrowser>

// rtfVorschau: a read-only text view for messages, plain text (the head of a large file, with a note
// saying so) and rich text.
class TextPreview : public QTextBrowser, public PreviewTextView {
    Q_OBJECT
public:
    explicit TextPreview(QWidget* parent = nullptr);

    void setText(const QString& text) override;
    void resetText() override;
    QString loadText(const QString& path, bool richText) override;
};
