/*
 * Shows messages, plain text and RTF in one browser widget. Loading reads a limited head of the
 * file, then either decodes it to plain text or has the RTF reader fill the widget's own document,
 * and finally appends a note if the file was cut. A read error is returned to the caller and
 * leaves the view as it was.
 */
#include "preview/TextPreview.h"

#include "core/z_Translate.h"
#include "preview/PreviewTextFile.h"
#include "preview/RtfReader.h"

#include <QApplication>

TextPreview::TextPreview(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("rtfVorschau"));
    setFrameShape(QFrame::NoFrame);
    // A click on a link must not make the browser replace the preview with the link's target.
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    resetText();
}

void TextPreview::setText(const QString& text)
{
    // Unlike the base class's setText(), this never guesses at HTML, so markup in a message
    // appears literally.
    setPlainText(text);
}

void TextPreview::resetText()
{
    clear();
    QPalette colours = palette();
    // Fixed black on white, so text does not depend on a dark application palette.
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setFont(QApplication::font());
    document()->setDefaultFont(QApplication::font());
}

QString TextPreview::loadText(const QString& path, bool richText)
{
    const PreviewFileHead head = ReadPreviewFileHead(path, PreviewTextLimit);
    if (!head.Error.isEmpty())
        return head.Error;
    if (richText) {
        ReadRtf(head.Bytes, *document());
    } else {
        setPlainText(ShowableText(DecodePreviewText(head.Bytes, head.Cut)));
    }
    if (head.Cut) {
        // A cut RTF file may end inside open groups; the note is added through a new cursor at the
        // end of what was read.
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(z_Translate::TL(5001, "[Nur die ersten %1 MB der Datei werden angezeigt.]",
                                       QString::number(PreviewTextLimit / (1024 * 1024))));
    }
    return {};
}
