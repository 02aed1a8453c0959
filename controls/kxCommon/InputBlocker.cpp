/*
 * Swallows user input for one widget's subtree through an event filter on the application.
 * SetBlocking installs or removes the filter; eventFilter returns true to stop an event and lets
 * painting, timers and the like through.
 */
#include "controls/kxCommon/InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlocker::InputBlocker(QWidget* guarded) : QObject(guarded), m_guarded(guarded) {}

InputBlocker::~InputBlocker()
{
    SetBlocking(false);
}

void InputBlocker::SetBlocking(bool blocking)
{
    // Calls do not nest: one false ends the blocking, however often true was set before.
    if (blocking == m_blocking)
        return;
    m_blocking = blocking;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (blocking)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_guarded || !IsUserInput(event->type()) || !watched->isWidgetType())
        return false;
    const auto* target = static_cast<QWidget*>(watched);
    // isAncestorOf stops at window borders, so a separate dialog whose parent lies in the subtree
    // still gets input.
    return target == m_guarded || m_guarded->isAncestorOf(target);
}
