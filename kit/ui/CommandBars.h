#pragma once

#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandControl.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

class CommandStatusBar;
class IconStore;
class QMainWindow;
class QShortcut;

// The command bars of one main window: its tool bars and menu bar, their controls and drop-downs,
// context menus by number, key bindings, a status bar and the saved layout.
//
//   CommandBars bars(window);                         // a child of the window
//   bars.setIconStore(&icons);
//   CommandBar* tools = bars.addToolBar("toolbar");
//   tools->addControl(CommandControlType::Button, 28, "Save")->setIconId(34);
//   connect(&bars, &CommandBars::executed, ...);      // once per click, key or execute()
//
// Finding by id searches the tool bars and the menu bar with their drop-downs (not the context
// menus) and gives the first control with the id in the order the controls were created.
class CommandBars : public QObject {
    Q_OBJECT
public:
    explicit CommandBars(QMainWindow* window);
    ~CommandBars() override;

    QMainWindow* window() const { return m_window; }

    // A tool bar docked at the top, after the bars there; before names a bar to go in front of.
    // With lineBreak the bar starts a row of its own.
    CommandBar* addToolBar(const QString& name, CommandBar* before = nullptr, bool lineBreak = false);
    // The window's menu bar (a QMenuBar), made on the first call.
    CommandBar* menuBar(const QString& name = QStringLiteral("Menubar"));
    // Tool bars and the menu bar in the order they were added.
    const std::vector<CommandBar*>& bars() const { return m_bars; }
    // The bar of that name; nullptr when none.
    CommandBar* bar(const QString& name) const;

    CommandBar* addContextMenu(int id, const QString& name);
    // By number; nullptr when none.
    CommandBar* contextMenu(int id) const;
    // In the order they were added; position i is contextMenus()[i - 1].
    const std::vector<CommandBar*>& contextMenus() const { return m_contextMenus; }
    // Shows the context menu at the global position and returns once it has closed (a chosen
    // control has been executed by then). False when there is no such menu.
    bool showContextMenu(int id, const QPoint& globalPosition);

    // The first control with the id in the bars; nullptr when none.
    CommandControl* findControl(int id) const;
    // Every control with the id in the bars, in creation order.
    std::vector<CommandControl*> findControls(int id) const;

    // Pictures for the controls' icon numbers; the store must outlive the bars.
    void setIconStore(const IconStore* store);
    const IconStore* iconStore() const { return m_icons; }
    // The icon size of every tool bar, in pixels (16 or 32).
    void setIconSize(int pixels);
    int iconSize() const { return m_iconSize; }

    // A key that executes the first enabled control of the first of its ids that has one. Binding a
    // key again adds the id to it: one press executes one control.
    void addKeyBinding(const QKeySequence& key, int id);
    void removeAllKeyBindings();
    // The ids a key is bound to, in the order they were bound.
    QList<int> keyBinding(const QKeySequence& key) const;

    // Busy: every top-level control of every bar disabled and no key binding fires. Leaving busy
    // enables them all. Busy is a state, not a count.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    // The widget in the client area (the window's central widget), watched for clientAreaChanged.
    void setClientWidget(QWidget* widget);
    // The client area left by the bars, in window coordinates.
    QRect clientRect() const;
    // Lays the window's bars out again at once.
    void recalcLayout();

    // The window's status bar, made on the first call.
    CommandStatusBar* statusBar();

    // Writes the tool bars' layout (shown, docked where, in which order) as XML: the root element
    // rootSection holding one element named after this object (objectName(), set by the window).
    // Written to a temporary file and renamed into place. False when it could not be written.
    bool saveLayout(const QString& filePath, const QString& rootSection) const;
    // Restores a layout saveLayout wrote; a missing, foreign or damaged file changes nothing and
    // gives false.
    bool loadLayout(const QString& filePath, const QString& rootSection);

signals:
    // A control ran: once per click (the button part of a split button included), per key press
    // and per execute().
    void executed(CommandControl* control);
    // The client area moved or changed its size.
    void clientAreaChanged(const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CommandControl;
    friend class CommandBar;
    void registerControl(CommandControl* control);
    void unregisterControl(CommandControl* control);
    void refreshIcons(const CommandBar* bar);
    void runKey(const QKeySequence& key);

    QMainWindow* m_window;
    std::vector<CommandBar*> m_bars;
    std::vector<CommandBar*> m_contextMenus;
    // Controls of the bars by id, in creation order.
    QHash<int, std::vector<CommandControl*>> m_registry;
    struct KeyBinding {
        QShortcut* shortcut;
        QList<int> ids;
    };
    QHash<QKeySequence, KeyBinding> m_keys;
    const IconStore* m_icons = nullptr;
    CommandStatusBar* m_statusBar = nullptr;
    QPointer<QWidget> m_client;
    QRect m_lastClientRect;
    int m_iconSize = 16;
    bool m_busy = false;
};
