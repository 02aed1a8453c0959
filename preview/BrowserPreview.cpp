/*
 * Shows one file in a stack of two widgets: a text browser for web pages, pictures and messages,
 * and a PDF view. The lower-case extension decides the way; everything but a PDF that loads ends
 * in showPage, which closes the PDF, sets the folder and base URL and then hands over the HTML.
 * That folder decides what loadResource lets the page read, and an empty one refuses everything.
 */
#include "preview/BrowserPreview.h"

#include "core/DiskName.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"
#include "platform/z_Filesystem.h"
#include "preview/PreviewTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>
#include <QStringConverter>
#include <QStringDecoder>
#include <QUrl>
#include <fcntl.h>

namespace {

// What a browser of another system showed through a plug-in of its own.
bool NeedsForeignViewer(const QString& extension)
{
    static const QStringList foreign{"doc", "docx", "xls", "xlsx", "ppt", "pps", "pptx", "swf"};
    return foreign.contains(extension);
}

bool IsPicture(const QString& extension)
{
    static const QStringList pictures{"gif", "png", "jpg", "jpeg", "jpe", "jfif", "bmp", "ico", "svg", "webp"};
    return pictures.contains(extension);
}

QString PageText(const QByteArray& bytes, bool cut)
{
    // The charset a page declares, else the preview's own guess.
    if (const std::optional<QStringConverter::Encoding> declared = QStringConverter::encodingForHtml(bytes))
        return QStringDecoder(*declared).decode(bytes);
    return DecodePreviewText(bytes, cut);
}

// A message of the program as a page: its line breaks kept.
QString MessagePage(const QString& text)
{
    // Escaping comes first; done after the replacement, it would turn the inserted break tags into
    // visible text.
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
}

QString CannotShow(const QString& path, const QString& why)
{
    return MessagePage(z_Translate::TL(3735, "Die Datei '%1' kann nicht angezeigt werden!%!%!", path) + why);
}

}  // namespace

SafePageBrowser::SafePageBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A click on a link leaves the page as it is: nothing is opened from a scanned file.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant SafePageBrowser::loadResource(int type, const QUrl& name)
{
    // Empty bytes, not nothing: for nothing the document would read a local file itself.
    const QVariant refused = QByteArray();
    if (m_folder.isEmpty() || !(name.isLocalFile() || name.isRelative()))
        return refused;
    // Only pictures and style sheets: a page cannot pull in other pages or anything to run.
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return refused;
    const QString file =
        QDir::cleanPath(name.isLocalFile() ? DiskName::fromFileUrl(name) : QDir(m_folder).filePath(name.path()));
    // The path is cleaned before this test, so with the folder /a/b the name ../x.png becomes
    // /a/x.png and is refused; the added slash keeps /a/bc from matching /a/b.
    if (!file.startsWith(QDir::cleanPath(m_folder) + u'/'))
        return refused;
    const PreviewFileHead head = ReadPreviewFileHead(file, PreviewTextLimit);
    // A file longer than the limit is refused whole, since only its beginning was read.
    if (!head.Error.isEmpty() || head.Cut)
        return refused;
    return head.Bytes;
}

BrowserPreview::BrowserPreview(QWidget* parent)
    : QStackedWidget(parent), m_page(new SafePageBrowser), m_pdf(new QPdfDocument(this)), m_pdfView(new QPdfView)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    m_pdfFile = new QFile(this);
    m_pdfView->setDocument(m_pdf);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    addWidget(m_page);
    addWidget(m_pdfView);
}

void BrowserPreview::closePdf()
{
    // The document reads from the file while it is loaded, so it is closed before its device.
    m_pdf->close();
    m_pdfFile->close();
}

void BrowserPreview::showPage(const QString& html, const QString& folder)
{
    closePdf();
    m_page->setPageFolder(folder);
    // Folder and base URL must be set before setHtml, which may ask for resources at once. The
    // final slash makes names resolve inside the folder: against /a/b without it, x.png would mean
    // /a/x.png.
    m_page->document()->setBaseUrl(folder.isEmpty() ? QUrl() : DiskName::toFileUrl(folder + u'/'));
    m_page->setHtml(html);
    setCurrentWidget(m_page);
}

void BrowserPreview::navigate(const QString& path)
{
    // FilePreview passes an empty path to blank the view; this also closes an open PDF.
    if (path.isEmpty()) {
        showPage(QString(), QString());
        return;
    }
    const QString extension = z_Filesystem::xGetExtension(path).toLower();
    const QString folder = QFileInfo(path).absolutePath();
    if (extension == u"pdf") {
        m_page->clear();
        // One QFile serves every PDF, and it cannot be opened again while still open.
        closePdf();
        ZxResult<OsFile> opened = OsFile::Open(path, O_RDONLY);
        // This value stays when either opening step fails, because load is then not reached.
        QPdfDocument::Error error = QPdfDocument::Error::FileNotFound;
        // Release hands the descriptor over, and AutoCloseHandle makes closing m_pdfFile close it
        // too.
        if (opened && m_pdfFile->open(opened->Release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            m_pdf->load(m_pdfFile);
            error = m_pdf->error();
        }
        if (error == QPdfDocument::Error::None) {
            setCurrentWidget(m_pdfView);
            return;
        }
        showPage(CannotShow(path, QStringLiteral("ERROR: PDF %1").arg(int(error))), QString());
        return;
    }
    if (NeedsForeignViewer(extension)) {
        showPage(CannotShow(path, z_Translate::TL(5002, "Dieses Dateiformat kann auf diesem System nicht angezeigt werden.")),
                 QString());
        return;
    }
    if (IsPicture(extension)) {
        // The picture becomes a page with one image tag, and loadResource accepts it because its
        // own folder is passed along. HTML escaping keeps characters of the URL from ending the
        // attribute.
        const QString url = QString::fromLatin1(DiskName::toFileUrl(path).toEncoded()).toHtmlEscaped();
        showPage(QStringLiteral("<img src=\"%1\">").arg(url), folder);
        return;
    }
    const PreviewFileHead head = ReadPreviewFileHead(path, PreviewTextLimit);
    if (!head.Error.isEmpty()) {
        showPage(CannotShow(path, QStringLiteral("ERROR: ") + head.Error), QString());
        return;
    }
    showPage(PageText(head.Bytes, head.Cut), folder);
}
