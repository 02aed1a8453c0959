/*
 * Puts a grid of 40 colour buttons and a button for the colour dialog in place of a control's menu
 * entry. The control's parameter is where the chosen colour is kept: createWidget() reads it when
 * a menu asks for the grid, and setColour() writes it and updates the grids already made. A click,
 * or a colour accepted in the dialog, goes through pick(), which stores the colour before it
 * executes the control.
 */
#include "commands/ColorSelector.h"

#include "core/z_Translate.h"
#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "kit/ui/TreeGridPictures.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int Columns = 8;
constexpr int SwatchSize = 18;
constexpr char SwatchColourProperty[] = "swatchColour";

// The offered colours as OLE colours (0x00BBGGRR): light tints first, as backgrounds of rows.
constexpr OleColor Swatches[] = {
    0xFFFFFF, 0xF0F0F0, 0xC0F0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
    0xE0E0E0, 0xC0C0C0, 0x80E0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
    0xA0A0A0, 0x808080, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0x606060, 0x404040, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0x202020, 0x000000, 0x000080, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,
};

QColor toQColor(OleColor colour)
{
    return fromOle(colour);
}

// Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped.
OleColor toOle(const QColor& colour)
{
    return OleColor(colour.red()) | OleColor(colour.green()) << 8 | OleColor(colour.blue()) << 16;
}

}  // namespace

ColorSelector::ColorSelector(CommandControl* control) : QWidgetAction(control), m_control(control)
{
    QMenu* menu = control->parentBar()->menu();
    // Inserted while the control's own action is still in the menu, since that action marks the
    // place.
    menu->insertAction(control->action(), this);
    menu->removeAction(control->action());
}

OleColor ColorSelector::colour(const CommandControl& control)
{
    return control.parameter().value<OleColor>();
}

void ColorSelector::setColour(CommandControl& control, OleColor colour)
{
    control.setParameter(QVariant::fromValue(colour));
    // Only an exact match is marked, so a dialog colour that is not in the grid leaves the buttons
    // unmarked. A click on the marked button switches it off, and this switches it on again.
    for (ColorSelector* selector : control.findChildren<ColorSelector*>(QString(), Qt::FindDirectChildrenOnly))
        for (QWidget* widget : selector->createdWidgets())
            for (QToolButton* swatch : widget->findChildren<QToolButton*>())
                swatch->setChecked(swatch->property(SwatchColourProperty).value<OleColor>() == colour);
}

QWidget* ColorSelector::createWidget(QWidget* parent)
{
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    int position = 0;
    for (OleColor swatchColour : Swatches) {
        auto* swatch = new QToolButton(grid);
        swatch->setCheckable(true);
        swatch->setChecked(swatchColour == colour(*m_control));
        swatch->setFixedSize(SwatchSize, SwatchSize);
        swatch->setProperty(SwatchColourProperty, QVariant::fromValue(swatchColour));
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #888; }"
                                             "QToolButton:checked, QToolButton:hover { border: 2px solid #204a87; }")
                                  .arg(toQColor(swatchColour).name()));
        connect(swatch, &QToolButton::clicked, this, [this, swatchColour] { pick(swatchColour); });
        layout->addWidget(swatch, position / Columns, position % Columns);
        ++position;
    }
    auto* more = new QPushButton(z_Translate::TL(4660, QStringLiteral("Weitere Farben...")), grid);
    more->setObjectName(QStringLiteral("cmdMoreColours"));
    connect(more, &QPushButton::clicked, this, [this] {
        // Menus can be nested, so popups are closed until none is left before the modal dialog
        // opens. A cancelled dialog gives an invalid colour and changes nothing.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const QColor chosen = QColorDialog::getColor(toQColor(colour(*m_control)), m_control->host()->window());
        if (chosen.isValid())
            pick(toOle(chosen));
    });
    // 40 colours fill rows 0 to 4, and 40 / 8 + 1 puts the button in row 6. The + 1 keeps it clear
    // of a last row that is only partly filled.
    layout->addWidget(more, position / Columns + 1, 0, 1, Columns);
    return grid;
}

void ColorSelector::pick(OleColor chosen)
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    setColour(*m_control, chosen);
    m_control->execute();
}
