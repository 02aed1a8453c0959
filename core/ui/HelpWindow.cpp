/*
 * Keeps at most one help window, which ShowTopic creates when none is open and otherwise reuses
 * for the next page. Closing the window deletes it, which empties the shared QPointer, so a later
 * ShowTopic builds a new one and Current answers null in between.
 */
#include "core/ui/HelpWindow.h"

#include "core/ProcessState.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow>& OpenWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

HelpWindow::HelpWindow() : m_browser(new QTextBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Process().AppTitle);
    resize(720, 560);
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Following a link inside the browser also ends here, so the title keeps up with the page; a
    // page without a title shows the program's.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? Process().AppTitle : title);
    });
}

void HelpWindow::ShowTopic(const QString& helpFolder, const QString& topic)
{
    QPointer<HelpWindow>& window = OpenWindow();
    if (!window)
        window = new HelpWindow();
    // Set before the source, because loading the page already looks up its relative resources.
    window->m_browser->setSearchPaths({helpFolder});
    window->m_browser->setSource(QUrl::fromLocalFile(helpFolder + u'/' + topic));
    window->show();
    // A reused window may lie behind others or be out of focus, which show alone does not change.
    window->raise();
    window->activateWindow();
}

HelpWindow* HelpWindow::Current()
{
    return OpenWindow();
}
