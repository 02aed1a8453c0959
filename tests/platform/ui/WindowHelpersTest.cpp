/*
 * Checks window helpers against real QWidget objects: counting windows by object name, recognising
 * absolute paths, and passing Qt events through GSubclass to an ISubclass callback as a message
 * number with two integer parameters. The hook tests share one course: hook a RecordingCallback
 * for a message, send a Qt event to the widget, then read what the callback stored. Events are
 * delivered synchronously, so no event loop has to run.
 */
#include "platform/ui/GSubclass.h"
#include "platform/ui/z_Window.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

TEST(WindowFormCount, CountsExistingWindowsByNameIgnoringCase)
{
    auto first = std::make_unique<QWidget>();
    first->setObjectName(u"frmDuplikateSuchen"_qs);
    auto second = std::make_unique<QWidget>();
    second->setObjectName(u"frmDuplikateSuchen"_qs);
    auto deleted = std::make_unique<QWidget>();
    deleted->setObjectName(u"frmDuplikateSuchen"_qs);
    QWidget child(first.get());
    child.setObjectName(u"frmDuplikateSuchen"_qs);  // a control inside a window is no window

    // Leaves two of the three windows of that name, so a count of 3 would mean a destroyed window
    // is still listed.
    deleted.reset();
    EXPECT_EQ(z_Window::FormCount(u"FRMDUPLIKATESUCHEN"_qs), 2);
    EXPECT_EQ(z_Window::FormCount(u"frmMain"_qs), 0);
    // Hidden windows count too: first was never shown, and showing second leaves the result at 2.
    second->show();
    EXPECT_EQ(z_Window::FormCount(u"frmduplikatesuchen"_qs), 2);
}

TEST(WindowPathShape, AbsolutePathsOnly)
{
    struct Case {
        QString Text;
        bool Expected;
    };
    // A slash as the very first character decides. A drive letter, leading backslashes or a blank
    // before the slash do not pass.
    const Case cases[] = {
        {u"/"_qs, true},       {u"/home/u"_qs, true}, {u"//server/share"_qs, true},
        {u""_qs, false},       {u"home"_qs, false},   {u"C:"_qs, false},
        {u"\\\\server"_qs, false}, {u" /x"_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z_Window::IsDriveOrUNCPath(c.Text), c.Expected) << c.Text.toStdString();
}

namespace {

struct Delivery {
    QWidget* Window;
    int32_t Message;
    intptr_t WParam;
    intptr_t LParam;
};

class RecordingCallback : public ISubclass {
public:
    int32_t WindowProc(QWidget* hWnd, int32_t message, intptr_t wParam, intptr_t lParam) override
    {
        Deliveries.push_back({hWnd, message, wParam, lParam});
        // For this message lParam is the address of a MINMAXINFO, and the callback answers by
        // writing its minimum size into it.
        if (message == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {320, 240};
        }
        return 0;
    }
    std::vector<Delivery> Deliveries;
};

void SendWheel(QWidget& widget, int delta)
{
    const QPointF local(5, 6);
    QWheelEvent wheel(local, widget.mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent returns only after the handlers have run, so a test can check the deliveries on
    // its next line.
    QApplication::sendEvent(&widget, &wheel);
}

void SendLeave(QWidget& widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
}

}  // namespace

TEST(WindowHooks, WheelAndLeaveReachTheCallbackWithTheirParameters)
{
    QWidget window;
    // Moves the window off the origin, so that window and screen coordinates can differ and a
    // mix-up would show.
    window.move(100, 50);
    GSubclass subclass;
    RecordingCallback wheelCallback;
    RecordingCallback leaveCallback;
    subclass.HookMessage(&wheelCallback, &window, WM_MOUSEWHEEL);
    subclass.HookMessage(&leaveCallback, &window, WM_MOUSELEAVE);

    SendWheel(window, -120);
    SendLeave(window);

    ASSERT_EQ(wheelCallback.Deliveries.size(), 1u);
    const Delivery& wheel = wheelCallback.Deliveries[0];
    EXPECT_EQ(wheel.Window, &window);
    EXPECT_EQ(wheel.Message, 522);
    EXPECT_EQ(wheel.WParam, -120);
    // LParam holds screen coordinates, x in the low 16 bits and y in the next 16. With the
    // window's origin at 100,50 the point 5,6 becomes 105,56, packed as 56 * 65536 + 105 =
    // 3670121.
    const QPoint screen = window.mapToGlobal(QPoint(5, 6));
    EXPECT_EQ(wheel.LParam & 0xFFFF, screen.x());
    EXPECT_EQ((wheel.LParam >> 16) & 0xFFFF, screen.y());
    ASSERT_EQ(leaveCallback.Deliveries.size(), 1u);
    EXPECT_EQ(leaveCallback.Deliveries[0].Message, 675);
}

TEST(WindowHooks, UnhookingEndsDeliveryAndTwiceIsHarmless)
{
    GSubclass subclass;
    RecordingCallback callback;
    QWidget window;
    subclass.UnhookMessage(&callback, &window, WM_MOUSELEAVE);  // never hooked
    subclass.HookMessage(&callback, &window, WM_MOUSELEAVE);
    subclass.HookMessage(&callback, &window, WM_MOUSEWHEEL);

    subclass.UnhookMessage(&callback, &window, WM_MOUSELEAVE);
    subclass.UnhookMessage(&callback, &window, WM_MOUSELEAVE);
    SendLeave(window);
    SendWheel(window, 120);

    // Only the wheel event arrives. Removing the leave hook, even twice, must not touch the other
    // hook of the same callback and window.
    ASSERT_EQ(callback.Deliveries.size(), 1u);
    EXPECT_EQ(callback.Deliveries[0].Message, WM_MOUSEWHEEL);
    subclass.UnhookMessage(&callback, &window, WM_MOUSEWHEEL);
    SendWheel(window, 120);
    EXPECT_EQ(callback.Deliveries.size(), 1u);
    subclass.UnhookMessage(&callback, &window, WM_GETMINMAXINFO);  // the main window's only call
}

TEST(WindowHooks, HookedMinimumSizeClampsResize)
{
    QWidget window;
    GSubclass subclass;
    RecordingCallback callback;
    subclass.HookMessage(&callback, &window, WM_GETMINMAXINFO);

    // Hooking this message delivers it once straight away, before any resize, which is how the
    // minimum is already known when resize is called.
    ASSERT_EQ(callback.Deliveries.size(), 1u);
    EXPECT_EQ(callback.Deliveries[0].Message, 36);
    // Both sides are below the callback's minimum of 320 by 240, so both are raised.
    window.resize(100, 100);
    EXPECT_EQ(window.size(), QSize(320, 240));
}

TEST(WindowHooks, DestroyedWindowIsForgotten)
{
    GSubclass subclass;
    RecordingCallback callback;
    auto window = std::make_unique<QWidget>();
    subclass.HookMessage(&callback, window.get(), WM_MOUSELEAVE);
    window.reset();
    // A new widget may reuse the address; it must not inherit the hook.
    QWidget other;
    SendLeave(other);
    EXPECT_TRUE(callback.Deliveries.empty());
}
