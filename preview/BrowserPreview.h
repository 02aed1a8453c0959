#pragma once

#include "preview/PreviewViews.h"

#include <QStackedWidget>
#include <QTextBrowser>

class QFile;
class QPdfDocument;
class QPdfView;

// A web page shown as text with its formatting: no script runs, nothing is fetched from the
// network, and the only pictures it loads are files in the page's own folder or below it.
class SafePageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SafePageBrowser(QWidget* parent = nullptr);
    // The folder whose files the page may load.
    void setPageFolder(const QString& folder) { m_folder = folder; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString m_folder;
};

// WebBrowser1: web pages, PDF files and pictures; the formats that need another system's viewer
// (office documents, Flash) get a message that they cannot be shown here.
class BrowserPreview : public QStackedWidget, public PreviewBrowserView {
    Q_OBJECT
public:
    explicit BrowserPreview(QWidget* parent = nullptr);

    void navigate(const QString& path) override;

    SafePageBrowser* page() const { return m_page; }
    QPdfView* pdfView() const { return m_pdfView; }
    QPdfDocument* pdfDocument() const { return m_pdf; }

private:
    void showPage(const QString& html, const QString& folder);

    void closePdf();

    SafePageBrowser* m_page;
    QPdfDocument* m_pdf;
    // The PDF's file, opened by its name's bytes; made after m_pdf, so it outlives the document.
    QFile* m_pdfFile;
    QPdfView* m_pdfView;
};
