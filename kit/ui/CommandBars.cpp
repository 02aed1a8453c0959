/*
 * Builds the bars of a main window and routes ids, keys, icons and the busy state to their
 * controls. Controls enter m_registry through registerControl and leave it when they are destroyed
 * or renumbered; lookups by id and key presses read from it. A key press goes from its QShortcut
 * to runKey, which picks a control and calls its execute(), and that emits executed on this
 * object. The icon store, icon size and busy state are kept here and pushed to existing bars or
 * controls when they change.
 */
#include "kit/ui/CommandBars.h"

#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/IconStore.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>

#include <algorithm>

CommandBars::CommandBars(QMainWindow* window) : QObject(window), m_window(window)
{
}

CommandBars::~CommandBars()
{
    // The shortcuts are children of the window, not of this object, so they would live on if they
    // were not deleted here.
    removeAllKeyBindings();
    // Context menus first: their controls are outside the registry the bars' controls leave.
    while (!m_contextMenus.empty()) {
        delete m_contextMenus.back();
        m_contextMenus.pop_back();
    }
    // The bars go while m_registry still exists, because each control's destructor calls
    // unregisterControl.
    while (!m_bars.empty()) {
        delete m_bars.back();
        m_bars.pop_back();
    }
}

CommandBar* CommandBars::addToolBar(const QString& name, CommandBar* before, bool lineBreak)
{
    auto* bar = new CommandBar(this, CommandBar::Kind::ToolBar, name, m_window);
    QToolBar* tools = bar->toolBar();
    tools->setIconSize(QSize(m_iconSize, m_iconSize));
    // Without before, or when before has no QToolBar (the menu bar, for one), the new bar is
    // appended.
    QToolBar* beforeTools = before ? before->toolBar() : nullptr;
    if (beforeTools) {
        m_window->insertToolBar(beforeTools, tools);
        if (lineBreak)
            m_window->insertToolBarBreak(beforeTools);
    } else {
        // A break applies to what is added after it, so it must come before the bar.
        if (lineBreak)
            m_window->addToolBarBreak(Qt::TopToolBarArea);
        m_window->addToolBar(Qt::TopToolBarArea, tools);
    }
    m_bars.push_back(bar);
    return bar;
}

// The name counts only on the call that makes the bar; later calls return that bar whatever name
// they pass.
CommandBar* CommandBars::menuBar(const QString& name)
{
    for (CommandBar* bar : m_bars)
        if (bar->kind() == CommandBar::Kind::MenuBar)
            return bar;
    auto* bar = new CommandBar(this, CommandBar::Kind::MenuBar, name, m_window);
    m_bars.push_back(bar);
    return bar;
}

CommandBar* CommandBars::bar(const QString& name) const
{
    const auto found = std::find_if(m_bars.begin(), m_bars.end(), [&](CommandBar* b) { return b->name() == name; });
    return found == m_bars.end() ? nullptr : *found;
}

CommandBar* CommandBars::addContextMenu(int id, const QString& name)
{
    auto* menu = new CommandBar(this, CommandBar::Kind::Menu, name, m_window, nullptr, id);
    m_contextMenus.push_back(menu);
    return menu;
}

// Numbers are not checked for duplicates when menus are added; the menu added first wins.
CommandBar* CommandBars::contextMenu(int id) const
{
    const auto found = std::find_if(m_contextMenus.begin(), m_contextMenus.end(),
                                    [&](CommandBar* menu) { return menu->barId() == id; });
    return found == m_contextMenus.end() ? nullptr : *found;
}

bool CommandBars::showContextMenu(int id, const QPoint& globalPosition)
{
    CommandBar* menu = contextMenu(id);
    if (!menu)
        return false;
    menu->menu()->exec(globalPosition);
    return true;
}

CommandControl* CommandBars::findControl(int id) const
{
    const auto found = m_registry.constFind(id);
    return found == m_registry.constEnd() || found->empty() ? nullptr : found->front();
}

std::vector<CommandControl*> CommandBars::findControls(int id) const
{
    return m_registry.value(id);
}

void CommandBars::registerControl(CommandControl* control)
{
    const CommandBar* root = control->parentBar();
    // Climbs from each drop-down to the bar holding its parent control, since only the top-level
    // bar tells whether the control belongs to a context menu.
    while (root->parentControl())
        root = root->parentControl()->parentBar();
    // A context menu may be numbered 0, so the list is searched as well.
    if (root->barId() != 0 || std::find(m_contextMenus.begin(), m_contextMenus.end(), root) != m_contextMenus.end())
        return;
    std::vector<CommandControl*>& controls = m_registry[control->id()];
    // A new control has the highest serial and goes last, but one renumbered by setId may be
    // older: with serials 3 and 7 listed, serial 5 goes between them.
    const auto place = std::upper_bound(controls.begin(), controls.end(), control,
                                        [](CommandControl* a, CommandControl* b) { return a->m_serial < b->m_serial; });
    controls.insert(place, control);
}

// Looks under the control's current id, so it must run before the id changes. For a context menu's
// control there is nothing to erase.
void CommandBars::unregisterControl(CommandControl* control)
{
    const auto found = m_registry.find(control->id());
    if (found == m_registry.end())
        return;
    std::erase(*found, control);
    if (found->empty())
        m_registry.erase(found);
}

void CommandBars::setIconStore(const IconStore* store)
{
    m_icons = store;
    for (const CommandBar* bar : m_bars)
        refreshIcons(bar);
    for (const CommandBar* menu : m_contextMenus)
        refreshIcons(menu);
}

void CommandBars::refreshIcons(const CommandBar* bar)
{
    for (CommandControl* control : bar->controls()) {
        control->applyIcon();
        if (const CommandBar* dropDown = control->commandBar())
            refreshIcons(dropDown);
    }
}

void CommandBars::setIconSize(int pixels)
{
    m_iconSize = pixels;
    for (const CommandBar* bar : m_bars)
        if (QToolBar* tools = bar->toolBar())
            tools->setIconSize(QSize(pixels, pixels));
}

void CommandBars::addKeyBinding(const QKeySequence& key, int id)
{
    if (key.isEmpty())
        return;
    auto found = m_keys.find(key);
    if (found == m_keys.end()) {
        // One shortcut per key: two shortcuts on one key would be ambiguous and fire neither.
        auto* shortcut = new QShortcut(key, m_window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(!m_busy);
        // The handler looks the ids up when the key is pressed, so ids bound later need no new
        // connection.
        connect(shortcut, &QShortcut::activated, this, [this, key] { runKey(key); });
        found = m_keys.insert(key, KeyBinding{shortcut, {}});
    }
    if (!found->ids.contains(id))
        found->ids.append(id);
}

void CommandBars::removeAllKeyBindings()
{
    for (const KeyBinding& binding : std::as_const(m_keys))
        delete binding.shortcut;
    m_keys.clear();
}

QList<int> CommandBars::keyBinding(const QKeySequence& key) const
{
    return m_keys.value(key).ids;
}

void CommandBars::runKey(const QKeySequence& key)
{
    if (m_busy)
        return;
    const QList<int> ids = m_keys.value(key).ids;
    // Ids are tried in binding order and their controls in creation order: with ids 5 and 9 bound
    // and every control of 5 disabled, the first enabled control of 9 is taken. Visibility is not
    // asked, so a key can run a hidden control.
    for (int id : ids) {
        for (CommandControl* control : findControls(id)) {
            if (control->enabled()) {
                control->execute();
                return;
            }
        }
    }
}

void CommandBars::setBusy(bool busy)
{
    m_busy = busy;
    // Controls inside drop-downs keep their own enabled state; execute() turns them away by asking
    // busy().
    for (const CommandBar* bar : m_bars)
        for (CommandControl* control : bar->controls())
            control->setEnabled(!busy);
    for (const KeyBinding& binding : std::as_const(m_keys))
        binding.shortcut->setEnabled(!busy);
}

void CommandBars::setClientWidget(QWidget* widget)
{
    // Must run while m_client is still the old widget, or the filter would stay on it. The new
    // widget must not be null, as the filter is installed on it below.
    if (m_client)
        m_client->removeEventFilter(this);
    m_client = widget;
    m_window->setCentralWidget(widget);
    widget->installEventFilter(this);
}

QRect CommandBars::clientRect() const
{
    return m_client ? m_client->geometry() : QRect();
}

void CommandBars::recalcLayout()
{
    // Does the pending layout now instead of waiting for the event loop to deliver the layout
    // request.
    if (QLayout* layout = m_window->layout())
        layout->activate();
}

CommandStatusBar* CommandBars::statusBar()
{
    if (!m_statusBar)
        m_statusBar = new CommandStatusBar(m_window);
    return m_statusBar;
}

bool CommandBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const QRect rect = clientRect();
        // A change of both place and size arrives as two events for one new rectangle; comparing
        // with the last one reported emits the signal once.
        if (rect != m_lastClientRect) {
            m_lastClientRect = rect;
            emit clientAreaChanged(rect);
        }
    }
    return QObject::eventFilter(watched, event);
}
