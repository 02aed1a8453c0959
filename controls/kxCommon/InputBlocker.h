#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Blocks user input to a widget and everything inside it while leaving their look alone, as a
// disabled container window does: QWidget::setEnabled(false) would grey out every descendant.
// While blocking, it filters the application's events and swallows mouse, wheel, key, touch and
// context-menu events aimed at the widget's subtree.
class InputBlocker : public QObject {
    Q_OBJECT
public:
    explicit InputBlocker(QWidget* guarded);
    ~InputBlocker() override;

    void SetBlocking(bool blocking);
    bool IsBlocking() const { return m_blocking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_guarded;
    bool m_blocking = false;
};
