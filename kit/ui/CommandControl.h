#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class CommandBar;
class CommandBars;

// The kinds of command control.
enum class CommandControlType : int { Button = 1, Popup = 2, SplitButton = 4, Edit = 6, Label = 8 };

// One control of a bar, drop-down or context menu, over a QAction. Its properties are the kit's own
// and the action shows them. Two controls may share an id; each keeps its own state.
// - Button: a click executes it.
// - Popup: opens its drop-down bar (commandBar()); a click on it executes nothing.
// - SplitButton: the button part executes it, the arrow opens its drop-down bar. Inside a menu it
//   is a submenu whose first entry executes it.
// - Edit: a line edit (with the caption before it when there is one); Enter executes it.
// - Label: the caption as text; never executes.
// A check mark is the program's to set: a click never changes it.
class CommandControl : public QObject {
    Q_OBJECT
public:
    ~CommandControl() override;

    CommandControlType type() const { return m_type; }
    int id() const { return m_id; }
    void setId(int id);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString tooltipText() const { return m_tooltip; }
    void setTooltipText(const QString& text);
    // Shown in a status bar while the pointer rests on the control.
    QString descriptionText() const { return m_description; }
    void setDescriptionText(const QString& text);
    // A number of the host's icon store; IconStore::NoIcon for none.
    int iconId() const { return m_iconId; }
    void setIconId(int number);
    // A separator line before the control; it hides with the control.
    bool beginGroup() const { return m_beginGroup; }
    void setBeginGroup(bool value);
    bool visible() const { return m_visible; }
    void setVisible(bool value);
    // A disabled control cannot be executed, by click, key or execute().
    bool enabled() const { return m_enabled; }
    void setEnabled(bool value);
    bool checked() const { return m_checked; }
    void setChecked(bool value);
    // Free texts and values for the program: the kit only keeps them.
    QString category() const { return m_category; }
    void setCategory(const QString& category) { m_category = category; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    QVariant parameter() const { return m_parameter; }
    void setParameter(const QVariant& value) { m_parameter = value; }

    // The drop-down bar of a Popup or SplitButton; nullptr for the other kinds.
    CommandBar* commandBar() const { return m_dropDown; }
    // The bar, drop-down or context menu that holds the control.
    CommandBar* parentBar() const { return m_parent; }
    CommandBars* host() const;

    // The text of an Edit; empty for the other kinds.
    QString text() const;
    void setText(const QString& text);
    // The width of an Edit's line edit in pixels.
    void setEditWidth(int pixels);
    QLineEdit* editBox() const { return m_edit; }
    QLabel* label() const { return m_label; }

    // Runs the control as a click on it would: the host reports it executed, once, when the control
    // is enabled and the host is not busy. False when it did not run.
    bool execute();

    // The action that shows the control in its bar.
    QAction* action() const { return m_action; }

private:
    friend class CommandBar;
    friend class CommandBars;
    CommandControl(CommandBar* parent, CommandControlType type, int id, const QString& caption);
    void attach();
    void applyIcon();
    void applyCaption();
    void applyVisible();
    void applyEnabled();

    CommandBar* m_parent;
    // Creation order across all bars, which "the first control with an id" follows.
    quint64 m_serial;
    CommandControlType m_type;
    int m_id;
    QString m_caption;
    QString m_tooltip;
    QString m_description;
    QString m_category;
    QVariant m_parameter;
    int m_iconId;
    int m_style = 0;
    bool m_beginGroup = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_checked = false;

    QPointer<QAction> m_action;
    QPointer<QAction> m_separator;
    // The first entry of a split button's submenu inside a menu.
    QPointer<QAction> m_runEntry;
    QPointer<QLineEdit> m_edit;
    QPointer<QLabel> m_label;
    CommandBar* m_dropDown = nullptr;
};
