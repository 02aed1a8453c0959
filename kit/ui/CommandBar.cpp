/*
 * Wraps one Qt tool bar, menu bar or menu and keeps the ordered list of controls on it. Controls
 * enter the list through addControl and leave it through forget. A control may carry a drop-down
 * bar of its own, so bars form a tree that findControl searches.
 */
#include "kit/ui/CommandBar.h"

#include "kit/ui/CommandBars.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

CommandBar::CommandBar(CommandBars* host, Kind kind, const QString& name, QWidget* widgetParent,
                       CommandControl* parentControl, int barId)
    : QObject(parentControl ? static_cast<QObject*>(parentControl) : static_cast<QObject*>(host)), m_host(host),
      m_kind(kind), m_barId(barId), m_parentControl(parentControl)
{
    setObjectName(name);
    switch (kind) {
    case Kind::ToolBar:
        m_toolBar = new QToolBar(name, widgetParent);
        m_toolBar->setObjectName(name);
        break;
    case Kind::MenuBar:
        // widgetParent must be a QMainWindow here; its menuBar() creates the bar on first use and
        // afterwards returns the same one.
        m_menuBar = qobject_cast<QMainWindow*>(widgetParent)->menuBar();
        m_menuBar->setObjectName(name);
        break;
    case Kind::Menu:
        m_menu = new QMenu(name, widgetParent);
        m_menu->setObjectName(name);
        break;
    }
}

CommandBar::~CommandBar()
{
    // Controls go first, while the widget they were attached to still exists.
    removeAll();
    delete widget();
}

QWidget* CommandBar::widget() const
{
    if (m_toolBar)
        return m_toolBar;
    if (m_menuBar)
        return m_menuBar;
    return m_menu;
}

CommandControl* CommandBar::addControl(CommandControlType type, int id, const QString& caption)
{
    auto* control = new CommandControl(this, type, id, caption);
    m_controls.push_back(control);
    control->attach();
    m_host->registerControl(control);
    return control;
}

CommandControl* CommandBar::control(int position) const
{
    // Positions count from 1: with three controls, 3 gives m_controls[2], while 0 and 4 give
    // nullptr.
    if (position < 1 || position > count())
        return nullptr;
    return m_controls[size_t(position - 1)];
}

CommandControl* CommandBar::findControl(int id) const
{
    // Depth first: a control's drop-down is searched before its next sibling, and the first match
    // wins if ids repeat.
    for (CommandControl* control : m_controls) {
        if (control->id() == id)
            return control;
        if (CommandBar* dropDown = control->commandBar())
            if (CommandControl* found = dropDown->findControl(id))
                return found;
    }
    return nullptr;
}

void CommandBar::removeAll()
{
    // Each delete must shrink m_controls through forget, or the loop would not end.
    while (!m_controls.empty())
        delete m_controls.back();
}

void CommandBar::forget(CommandControl* control)
{
    std::erase(m_controls, control);
}

bool CommandBar::visible() const
{
    const QWidget* shown = widget();
    // isHidden, unlike isVisible, does not depend on the parent window being shown yet.
    return shown && !shown->isHidden();
}

void CommandBar::setVisible(bool visible)
{
    // A menu ignores the call.
    if (m_toolBar || m_menuBar)
        widget()->setVisible(visible);
}
