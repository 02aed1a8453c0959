#pragma once

#include "kit/ui/CommandControl.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <vector>

class CommandBars;

// An ordered list of command controls shown in one widget: a tool bar, a menu bar, or a menu (the
// drop-down bar of a popup or split button, or a context menu). The bar owns its controls and its
// widget.
class CommandBar : public QObject {
    Q_OBJECT
public:
    enum class Kind { ToolBar, MenuBar, Menu };

    ~CommandBar() override;

    Kind kind() const { return m_kind; }
    // The bar's name; a tool bar's object name, by which its layout is saved.
    QString name() const { return objectName(); }
    // The number of a context menu; 0 for other bars.
    int barId() const { return m_barId; }
    CommandBars* host() const { return m_host; }
    // The control whose drop-down this bar is; nullptr for top-level bars and context menus.
    CommandControl* parentControl() const { return m_parentControl; }

    // Appends a control. Controls are numbered from 1 in the order they were added.
    CommandControl* addControl(CommandControlType type, int id, const QString& caption);
    const std::vector<CommandControl*>& controls() const { return m_controls; }
    int count() const { return int(m_controls.size()); }
    // The control at 1-based position; nullptr out of range.
    CommandControl* control(int position) const;
    // The first control with the id in this bar and its drop-downs, depth first; nullptr when none.
    CommandControl* findControl(int id) const;
    // Removes and deletes every control.
    void removeAll();

    bool visible() const;
    void setVisible(bool visible);

    // The bar's widget: exactly one of them is set, after its kind.
    QToolBar* toolBar() const { return m_toolBar; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* menu() const { return m_menu; }
    QWidget* widget() const;

private:
    friend class CommandBars;
    friend class CommandControl;
    CommandBar(CommandBars* host, Kind kind, const QString& name, QWidget* widgetParent,
               CommandControl* parentControl = nullptr, int barId = 0);
    void forget(CommandControl* control);

    CommandBars* m_host;
    Kind m_kind;
    int m_barId;
    CommandControl* m_parentControl;
    std::vector<CommandControl*> m_controls;
    QPointer<QToolBar> m_toolBar;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QMenu> m_menu;
};
