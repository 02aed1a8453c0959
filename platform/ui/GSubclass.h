#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <cstdint>

class QWidget;

// Window messages the program hooks, with the numbers its callers use.
enum WindowMessage : int32_t {
    WM_GETMINMAXINFO = 36,
    WM_MOUSEWHEEL = 522,
    WM_MOUSELEAVE = 675,
};

struct POINTAPI {
    int32_t x = 0;
    int32_t y = 0;
};

// The size limits a WM_GETMINMAXINFO callback fills; only ptMinTrackSize is applied.
struct MINMAXINFO {
    POINTAPI ptReserved;
    POINTAPI ptMaxSize;
    POINTAPI ptMaxPosition;
    POINTAPI ptMinTrackSize;
    POINTAPI ptMaxTrackSize;
};

// Receives the hooked messages of a window.
//   WM_MOUSEWHEEL: wParam the vertical wheel angle (120 per notch, positive away from the user),
//                  lParam the pointer's screen position (x in the low, y in the high 16 bits).
//   WM_MOUSELEAVE: both 0.
//   WM_GETMINMAXINFO: lParam the address of a MINMAXINFO to fill.
class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual int32_t WindowProc(QWidget* hWnd, int32_t message, intptr_t wParam, intptr_t lParam) = 0;
};

// Hands chosen messages of a window to a callback, as Qt event filters. The widget still handles the
// event itself afterwards. WM_GETMINMAXINFO is asked once, when it is hooked, and its minimum track
// size becomes the window's minimum size.
class GSubclass : public QObject {
    Q_OBJECT
public:
    explicit GSubclass(QObject* parent = nullptr);

    void HookMessage(ISubclass* callback, QWidget* hWnd, int32_t message);
    // Ends the delivery; a message that is not hooked is no error.
    void UnhookMessage(ISubclass* callback, QWidget* hWnd, int32_t message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hook {
        ISubclass* Callback;
        int32_t Message;
        bool operator==(const Hook& other) const = default;
    };
    friend size_t qHash(const Hook& hook, size_t seed) { return qHashMulti(seed, hook.Callback, hook.Message); }

    void ApplyMinimumSize(ISubclass* callback, QWidget* hWnd);
    void Forget(QObject* window);

    QHash<QObject*, QSet<Hook>> m_hooks;
};
