#pragma once

#include "kit/TreeGridStore.h"

#include <QWidgetAction>

class CommandControl;

// The colour selector of a colour popup: a grid of colours (and the colour dialog for any other) in
// place of its control in the drop-down. Picking a colour gives the control that colour, closes the
// menus and executes the control; the program reads the colour with colour().
class ColorSelector : public QWidgetAction {
    Q_OBJECT
public:
    // Takes the place of the control's entry in its drop-down; a child of the control.
    explicit ColorSelector(CommandControl* control);

    static OleColor colour(const CommandControl& control);
    // Also marks the colour in the control's grid.
    static void setColour(CommandControl& control, OleColor colour);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void pick(OleColor colour);

    CommandControl* m_control;
};
