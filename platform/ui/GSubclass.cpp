/*
 * Translates Qt wheel and leave events into numbered window messages for registered callbacks.
 * Hooks are kept per window, and one event filter serves all hooks of a window. The filter is
 * installed with the first hook and removed with the last, or the entry is dropped when the window
 * is destroyed.
 */
#include "platform/ui/GSubclass.h"

#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

GSubclass::GSubclass(QObject* parent)
    : QObject(parent)
{
}

void GSubclass::HookMessage(ISubclass* callback, QWidget* hWnd, int32_t message)
{
    if (callback == nullptr || hWnd == nullptr)
        return;
    // Answered at once and never stored, so there is nothing to unhook later.
    if (message == WM_GETMINMAXINFO) {
        ApplyMinimumSize(callback, hWnd);
        return;
    }
    // Done once per window; a second connection would call Forget twice. The callback is kept as a
    // plain pointer and must be unhooked before it is destroyed.
    if (!m_hooks.contains(hWnd)) {
        hWnd->installEventFilter(this);
        connect(hWnd, &QObject::destroyed, this, &GSubclass::Forget);
    }
    m_hooks[hWnd].insert({callback, message});
}

void GSubclass::UnhookMessage(ISubclass* callback, QWidget* hWnd, int32_t message)
{
    const auto found = m_hooks.find(hWnd);
    if (found == m_hooks.end())
        return;
    found->remove({callback, message});
    if (found->isEmpty()) {
        m_hooks.erase(found);
        hWnd->removeEventFilter(this);
        disconnect(hWnd, &QObject::destroyed, this, &GSubclass::Forget);
    }
}

bool GSubclass::eventFilter(QObject* watched, QEvent* event)
{
    int32_t message = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint screen = wheel->globalPosition().toPoint();
        message = WM_MOUSEWHEEL;
        wParam = wheel->angleDelta().y();
        // Both coordinates are cut to 16 bits: x 100 and y 200 give 0x00C80064. A negative x of
        // -10 becomes 0xFFF6, so readers must sign-extend each half.
        lParam = static_cast<intptr_t>((static_cast<uint32_t>(screen.y() & 0xFFFF) << 16)
                                       | static_cast<uint32_t>(screen.x() & 0xFFFF));
    } else if (event->type() == QEvent::Leave) {
        message = WM_MOUSELEAVE;
    } else {
        return false;
    }
    // A copy: the callback may unhook while it runs.
    const QSet<Hook> hooks = m_hooks.value(watched);
    for (const Hook& hook : hooks) {
        if (hook.Message == message)
            hook.Callback->WindowProc(static_cast<QWidget*>(watched), message, wParam, lParam);
    }
    return false;
}

void GSubclass::ApplyMinimumSize(ISubclass* callback, QWidget* hWnd)
{
    MINMAXINFO info;
    // Filled with the present limits first, so a callback that changes nothing leaves the minimum
    // as it was. The structure lives only during the call, so its address must not be kept.
    info.ptMinTrackSize = {hWnd->minimumWidth(), hWnd->minimumHeight()};
    info.ptMaxTrackSize = {hWnd->maximumWidth(), hWnd->maximumHeight()};
    callback->WindowProc(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    hWnd->setMinimumSize(std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y));
}

void GSubclass::Forget(QObject* window)
{
    // The window is already being destroyed here, so the pointer serves only as a key.
    m_hooks.remove(window);
}
