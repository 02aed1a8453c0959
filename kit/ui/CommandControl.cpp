/*
 * Keeps each control's properties in its own fields and mirrors them onto Qt actions and widgets.
 * attach() builds those objects for the control's type and the kind of bar holding it, and it must
 * run before the setters that push state, because the apply functions use m_action and m_separator
 * unchecked. Setters store the value and then call the matching apply function. Clicks, Enter in
 * an edit box and key bindings all end in execute(), which decides whether the host emits
 * executed.
 */
#include "kit/ui/CommandControl.h"

#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/IconStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Serials rise from 1 across the controls of all hosts, so comparing two of them gives creation
// order.
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

}  // namespace

CommandControl::CommandControl(CommandBar* parent, CommandControlType type, int id, const QString& caption)
    : QObject(parent), m_parent(parent), m_serial(nextSerial()), m_type(type), m_id(id), m_caption(caption), m_iconId(IconStore::NoIcon)
{
}

CommandControl::~CommandControl()
{
    // Unregistering needs m_id and the parent's host, so it is done while both are intact. The
    // actions are children of this object and go last, in the QObject destructor.
    if (CommandBars* bars = host())
        bars->unregisterControl(this);
    m_parent->forget(this);
    // The drop-down goes before the actions that show it.
    delete m_dropDown;
}

CommandBars* CommandControl::host() const
{
    return m_parent->host();
}

void CommandControl::attach()
{
    QWidget* widget = m_parent->widget();
    const bool inMenu = m_parent->kind() == CommandBar::Kind::Menu;

    if (m_type == CommandControlType::Edit || m_type == CommandControlType::Label) {
        auto* widgetAction = new QWidgetAction(this);
        auto* box = new QWidget;
        // Its own width only: a tool bar that fills its row must not spread the caption and the box.
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(inMenu ? 6 : 2, 0, 2, 0);
        m_label = new QLabel(box);
        m_label->setTextFormat(Qt::PlainText);
        row->addWidget(m_label);
        if (m_type == CommandControlType::Edit) {
            m_edit = new QLineEdit(box);
            row->addWidget(m_edit);
            connect(m_edit, &QLineEdit::returnPressed, this, [this] { execute(); });
        }
        // The action takes ownership of the box, which has no parent until then.
        widgetAction->setDefaultWidget(box);
        m_action = widgetAction;
    } else {
        m_action = new QAction(this);
        // Qt toggles a checkable action before it emits triggered, so the mark is put back first
        // and handlers of executed see the program's state.
        connect(m_action, &QAction::triggered, this, [this] {
            // The check mark stays as the program set it.
            m_action->setChecked(m_checked);
            execute();
        });
    }

    if (m_type == CommandControlType::Popup || m_type == CommandControlType::SplitButton) {
        // Passing this as the parent control lets registerControl climb from the drop-down's
        // controls to the top-level bar.
        m_dropDown = new CommandBar(host(), CommandBar::Kind::Menu, QString(), host()->window(), this);
        m_action->setMenu(m_dropDown->menu());
        // In a menu, clicking an entry that has a submenu only opens it, so the split button's own
        // command needs an entry inside.
        if (m_type == CommandControlType::SplitButton && inMenu) {
            m_runEntry = new QAction(this);
            connect(m_runEntry, &QAction::triggered, this, [this] { execute(); });
            m_dropDown->menu()->addAction(m_runEntry);
            m_dropDown->menu()->addSeparator();
        }
    }

    // The separator is always made and placed just before the action; setBeginGroup then only
    // shows or hides it and never has to insert anything.
    m_separator = new QAction(this);
    m_separator->setSeparator(true);
    widget->addAction(m_separator);
    widget->addAction(m_action);

    // The tool bar makes its button when the action is added, so the popup mode can be set only
    // after that.
    if (m_parent->kind() == CommandBar::Kind::ToolBar && m_dropDown) {
        if (auto* button = qobject_cast<QToolButton*>(m_parent->toolBar()->widgetForAction(m_action)))
            button->setPopupMode(m_type == CommandControlType::SplitButton ? QToolButton::MenuButtonPopup
                                                                           : QToolButton::InstantPopup);
    }
    // Brings the new actions in line with the fields. The check mark needs no step, as m_checked
    // starts false and a new QAction is not checkable.
    applyCaption();
    applyIcon();
    applyVisible();
    applyEnabled();
}

void CommandControl::setId(int id)
{
    if (id == m_id)
        return;
    CommandBars* bars = host();
    // The registry is searched by m_id, so the control leaves under the old id before it is filed
    // under the new one, at the place its serial gives.
    bars->unregisterControl(this);
    m_id = id;
    bars->registerControl(this);
}

void CommandControl::setCaption(const QString& caption)
{
    m_caption = caption;
    applyCaption();
}

void CommandControl::setTooltipText(const QString& text)
{
    m_tooltip = text;
    applyCaption();
}

void CommandControl::setDescriptionText(const QString& text)
{
    m_description = text;
    applyCaption();
}

void CommandControl::applyCaption()
{
    m_action->setText(m_caption);
    // With an empty tooltip, QAction falls back to its text.
    m_action->setToolTip(m_tooltip);
    m_action->setStatusTip(m_description);
    if (m_label) {
        m_label->setText(m_caption);
        // An empty label is hidden so that an edit without a caption leaves no gap before the box.
        m_label->setVisible(!m_caption.isEmpty());
        m_label->setToolTip(m_tooltip);
    }
    if (m_edit)
        m_edit->setToolTip(m_tooltip);
    if (m_runEntry)
        m_runEntry->setText(m_caption);
}

void CommandControl::setIconId(int number)
{
    m_iconId = number;
    applyIcon();
}

void CommandControl::applyIcon()
{
    const IconStore* store = host()->iconStore();
    const QIcon icon = store ? store->icon(m_iconId) : QIcon();
    m_action->setIcon(icon);
    if (m_runEntry)
        m_runEntry->setIcon(icon);
}

void CommandControl::setBeginGroup(bool value)
{
    m_beginGroup = value;
    applyVisible();
}

void CommandControl::setVisible(bool value)
{
    m_visible = value;
    applyVisible();
}

// Hiding a control leaves m_beginGroup alone, so its separator returns when the control is shown
// again.
void CommandControl::applyVisible()
{
    m_action->setVisible(m_visible);
    m_separator->setVisible(m_visible && m_beginGroup);
}

void CommandControl::setEnabled(bool value)
{
    m_enabled = value;
    applyEnabled();
}

void CommandControl::applyEnabled()
{
    m_action->setEnabled(m_enabled);
    if (m_runEntry)
        m_runEntry->setEnabled(m_enabled);
}

// m_checked is also what the click handler in attach() restores.
void CommandControl::setChecked(bool value)
{
    m_checked = value;
    // Only a checked control shows a check box, as menus without check marks look.
    m_action->setCheckable(value);
    m_action->setChecked(value);
}

QString CommandControl::text() const
{
    return m_edit ? m_edit->text() : QString();
}

// Setting the text does not emit returnPressed, so filling the box from the program executes
// nothing. Kinds without a line edit ignore the call.
void CommandControl::setText(const QString& text)
{
    if (m_edit)
        m_edit->setText(text);
}

void CommandControl::setEditWidth(int pixels)
{
    if (m_edit)
        m_edit->setFixedWidth(pixels);
}

// The one gate for clicks, keys and calls from the program. It returns true once the signal has
// been emitted, whether or not anything is connected to it.
bool CommandControl::execute()
{
    if (!m_enabled || host()->busy() || m_type == CommandControlType::Popup || m_type == CommandControlType::Label)
        return false;
    emit host()->executed(this);
    return true;
}
