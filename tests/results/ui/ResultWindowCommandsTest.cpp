/*
 * Drives the result window through its command controls and reads back its rows, columns and the
 * window itself. Open fills the window with one root, two groups and three files in each; Execute
 * finds a control by id, runs it and lets the pending events through before the checks.
 */
#include "core/modMain.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "kit/ui/TreeGridView.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/frmDuplikateSuchen.h"
#include "tests/core/CoreFixture.h"

#include <QApplication>
#include <QPointer>

namespace {

// The result window's own commands run their procedures on its rows, columns and window.
class ResultWindowCommandsTest : public CoreFixture {
protected:
    // The window deletes itself when it closes.
    QPointer<frmDuplikateSuchen> Open()
    {
        QPointer<frmDuplikateSuchen> window = new frmDuplikateSuchen();
        ResultRows& rows = window->rows();
        rows.Report_Create_Root_Node();
        TreeGridStore& store = window->store();
        const RowId root = store.firstChild(NoRow);
        for (int g = 0; g < 2; ++g) {
            const RowId group = store.addRow(root, QStringLiteral("a%1.txt").arg(g));
            for (int f = 0; f < 3; ++f) {
                const RowId file = store.addRow(group, QStringLiteral("a%1.txt").arg(g));
                store.setCell(file, rows.Keys().path, QStringLiteral("/data/%1").arg(f));
            }
            store.setCell(group, rows.Keys().anz, int64_t{3});
        }
        store.setExpanded(root, true);
        window->show();
        QApplication::processEvents();
        return window;
    }

    static void Execute(frmDuplikateSuchen& window, int id)
    {
        CommandControl* control = window.cbrMain->findControl(id);
        // A failed ASSERT leaves Execute only; the calling test goes on.
        ASSERT_NE(control, nullptr) << id;
        control->execute();
        QApplication::processEvents();
    }
};

TEST_F(ResultWindowCommandsTest, SelectionColumnAndCloseCommandsReachTheWindow)
{
    QPointer<frmDuplikateSuchen> window = Open();
    // Of the 6 files 4 are selected, two per group, and the inversion below leaves the 2 first
    // ones.
    Execute(*window, 13);  // every file but the first of each group
    EXPECT_EQ(window->rows().m_AnzDuplikateSelected, 4);
    Execute(*window, 26);  // inverted
    EXPECT_EQ(window->rows().m_AnzDuplikateSelected, 2);

    TreeGridView* grid = window->resultGrid()->tvwPL;
    const bool shown = grid->columnVisible(6);
    Execute(*window, 62);
    EXPECT_EQ(grid->columnVisible(6), !shown);
    EXPECT_EQ(window->cbrMain->findControl(62)->checked(), !shown);

    Execute(*window, 22);
    // processEvents does not carry out the deferred delete here, so it is sent by hand; then the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closed";
}

TEST_F(ResultWindowCommandsTest, AStoredKeyIsBoundWhenTheWindowOpens)
{
    // Both options share the index 0, which ties the key to the ids; the comma at the end adds no
    // third id. They must be stored before the window is made, since it binds its keys then.
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("ID0"), QStringLiteral("13,203,"));
    modMain::StoreSettings(QStringLiteral("Shortcuts"), QStringLiteral("Key0"), QStringLiteral("F7"));
    QPointer<frmDuplikateSuchen> window = Open();
    EXPECT_EQ(window->cbrMain->keyBinding(QKeySequence(Qt::Key_F7)), (QList<int>{13, 203}));
    // This window was not closed, so the test has to delete it.
    delete window.data();
}

}  // namespace
