/*
 * Exercises the list and option button helpers on real Qt widgets. The list tests work with pixel
 * positions, so their window is given a size and shown first; points are measured in the list's
 * viewport.
 */
#include "dialogs/z_Controls.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The window must stay declared before the list, which takes it as its parent in the initializer.
// The window also deletes the list.
struct ListFixture {
    QWidget window;
    QListWidget* list = new QListWidget(&window);

    ListFixture()
    {
        list->setGeometry(0, 0, 200, 300);
        window.resize(220, 320);
        window.show();
    }
};

}  // namespace

TEST(z_Controls, ListItemNearestToThePoint)
{
    ListFixture f;
    EXPECT_EQ(z_Controls::GetListboxItem(f.list, QPoint(5, 5)), -1) << "an empty list";
    f.list->addItems({"eins", "zwei", "drei"});
    const QRect second = f.list->visualItemRect(f.list->item(1));
    EXPECT_EQ(z_Controls::GetListboxItem(f.list, second.center()), 1);
    // Three short rows do not fill a list 300 pixels high, so this point lies in the empty space
    // under them.
    EXPECT_EQ(z_Controls::GetListboxItem(f.list, QPoint(5, f.list->viewport()->height() - 2)), 2)
        << "below the last entry gives the last";
    EXPECT_EQ(z_Controls::GetListboxItem(f.list, QPoint(5, -4)), 0);
}

TEST(z_Controls, ToolTipOnlyForEntriesAsWideAsTheList)
{
    ListFixture f;
    const QFontMetrics metrics(f.window.font());
    QString wide = "W";
    while (metrics.horizontalAdvance(wide) < f.list->viewport()->width())
        wide += u'W';
    // The text is first grown past the viewport, then the viewport is set to exactly its width,
    // which hits the boundary case whatever the font.
    f.list->viewport()->setFixedWidth(metrics.horizontalAdvance(wide));
    f.list->addItems({"kurz", wide});

    // An old tip is set so that clearing it for the short entry can be seen.
    f.list->setToolTip("alt");
    z_Controls::ListboxShowToolTipText(f.list, f.list->visualItemRect(f.list->item(0)).center());
    EXPECT_EQ(f.list->toolTip(), "");
    z_Controls::ListboxShowToolTipText(f.list, f.list->visualItemRect(f.list->item(1)).center());
    EXPECT_EQ(f.list->toolTip(), wide) << "exactly as wide as the client area";
}

TEST(z_Controls, OptionGroupTable)
{
    QWidget group;
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back(new QRadioButton(&group));
    EXPECT_EQ(z_Controls::GetOptionButtonSelectedIndex(buttons), -1) << "none chosen is no choice";
    buttons[0]->setChecked(true);
    EXPECT_EQ(z_Controls::GetOptionButtonSelectedIndex(buttons), 0);
    // Radio buttons with the same parent exclude each other, so checking button 2 unchecks button
    // 0.
    buttons[2]->setChecked(true);
    EXPECT_EQ(z_Controls::GetOptionButtonSelectedIndex(buttons), 2);
    EXPECT_EQ(z_Controls::GetOptionButtonSelectedIndex({}), -1);
}
