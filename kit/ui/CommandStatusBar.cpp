/*
 * Manages panes in a main window's status bar and finds them by id. Both kinds of pane go through
 * place(), which records them in m_panes and adds them to the bar; the text and tooltip calls look
 * them up there, while the progress calls use m_progress. The pointers clear themselves when a
 * widget is deleted, so calls for a pane that is gone do nothing.
 */
#include "kit/ui/CommandStatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

// QMainWindow::statusBar() creates the bar when the window has none.
CommandStatusBar::CommandStatusBar(QMainWindow* window) : QObject(window), m_statusBar(window->statusBar())
{
}

bool CommandStatusBar::visible() const
{
    // Asks whether the bar itself is hidden, not whether it is on screen, so it can count as
    // visible inside a hidden window.
    return m_statusBar && !m_statusBar->isHidden();
}

void CommandStatusBar::setVisible(bool visible)
{
    if (m_statusBar)
        m_statusBar->setVisible(visible);
}

void CommandStatusBar::place(int id, QWidget* pane, bool stretch)
{
    // The new pane is added at the end, so a replacement does not keep the old position. If the
    // old one was the progress pane, m_progress becomes null.
    if (QWidget* old = m_panes.value(id))
        delete old;
    m_panes.insert(id, pane);
    pane->setObjectName(QStringLiteral("pane") + QString::number(id));
    m_statusBar->addPermanentWidget(pane, stretch ? 1 : 0);
}

QLabel* CommandStatusBar::addPane(int id, bool stretch)
{
    auto* label = new QLabel(m_statusBar);
    label->setTextFormat(Qt::PlainText);
    place(id, label, stretch);
    return label;
}

QProgressBar* CommandStatusBar::addProgressPane(int id)
{
    auto* bar = new QProgressBar(m_statusBar);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    place(id, bar, false);
    bar->hide();
    m_progress = bar;
    return bar;
}

QLabel* CommandStatusBar::pane(int id) const
{
    // The cast gives null both for an unknown id and for the progress pane, so the text calls
    // ignore them.
    return qobject_cast<QLabel*>(m_panes.value(id).data());
}

void CommandStatusBar::setPaneText(int id, const QString& text)
{
    if (QLabel* label = pane(id))
        label->setText(text);
}

QString CommandStatusBar::paneText(int id) const
{
    const QLabel* label = pane(id);
    return label ? label->text() : QString();
}

void CommandStatusBar::setPaneToolTip(int id, const QString& text)
{
    if (QWidget* widget = m_panes.value(id))
        widget->setToolTip(text);
}

void CommandStatusBar::setProgressValue(int percent)
{
    // QProgressBar ignores values outside its range, so 130 is clamped to 100 instead of leaving
    // the old value standing.
    if (m_progress)
        m_progress->setValue(qBound(0, percent, 100));
}

void CommandStatusBar::setProgressVisible(bool visible)
{
    if (m_progress)
        m_progress->setVisible(visible);
}
