#include "results/ui/frmDuplikateSuchen.h"

#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "results/ui/ResultGrid.h"
#include "tests/core/CoreFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

using ResultWindowTest = CoreFixture;

TEST_F(ResultWindowTest, HoldsTheGridAsItsClientAndEntersAndLeavesBusyMode)
{
    frmDuplikateSuchen window;
    EXPECT_EQ(window.centralWidget(), window.resultGrid());
    EXPECT_EQ(window.cbrMain->statusBar()->paneText(1), QStringLiteral("OK"));

    window.EnterBusyMode();
    EXPECT_TRUE(window.Busy());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    window.LeaveBusyMode();
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
