/*
 * Checks how the main window sizes the current option page inside its scroll area scMain. The
 * source folder page and the two filter pages stretch to the area's width but do not get narrower
 * than their design, while the other pages tested keep their design size and are scrolled. The
 * tests fix the size of scMain itself to reach exact limits, let the events run so that the layout
 * follows, and release the size again before the next page.
 */
#include "tests/setup/MainWindowFixture.h"

namespace {

class PageLayoutTest : public MainWindowFixture {
protected:
    // The events have to run before anything is measured, as sizes and scroll bars may still
    // change until then.
    void showPage(frmMain* window, OptionPage page)
    {
        window->setCurrentPage(page);
        window->ShowProperty();
        QApplication::processEvents();
    }

    // Returns the page for the window's present page number, so it follows each switch.
    static QWidget* shown(frmMain* window) { return window->picOptionen[window->currentPage()]; }
};

TEST_F(PageLayoutTest, StretchingPagesFillTheWidthAboveTheirDesignAndScrollSidewaysAtIt)
{
    frmMain* window = open();
    for (OptionPage page : {PageSourceFolders, PageFileFilter, PageFolderFilter}) {
        showPage(window, page);
        const int design = window->picOptionen[page]->designSize().width();

        window->resize(design + 200, 700);
        QApplication::processEvents();
        EXPECT_EQ(shown(window)->width(), window->scMain->width()) << int(page);
        EXPECT_EQ(shown(window)->height(), window->scMain->height()) << int(page);
        EXPECT_FALSE(window->scMain->ScrollBarHorizontalVisible()) << int(page);
        EXPECT_FALSE(window->scMain->ScrollBarVerticalVisible()) << int(page);

        // Exactly as wide as the design counts as not wider; a shrink never leaves the page wider.
        window->setMinimumWidth(0);
        // A fixed width sets both minimum and maximum, so the area gets exactly this width
        // whatever the window's layout would give it. Both are released at the end of the loop.
        window->scMain->setFixedWidth(design);
        QApplication::processEvents();
        EXPECT_EQ(shown(window)->width(), design) << int(page);
        window->scMain->setFixedWidth(design - 100);
        QApplication::processEvents();
        EXPECT_EQ(shown(window)->width(), design) << int(page);
        EXPECT_TRUE(window->scMain->ScrollBarHorizontalVisible()) << int(page);
        EXPECT_FALSE(window->scMain->ScrollBarVerticalVisible()) << int(page);
        // The horizontal bar takes its height from the page, which therefore ends up lower than
        // the area.
        EXPECT_LT(shown(window)->height(), window->scMain->height()) << "the bar hides the page's foot";
        window->scMain->setMinimumWidth(0);
        window->scMain->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

TEST_F(PageLayoutTest, OtherPagesKeepTheirDesignSizeAndScroll)
{
    frmMain* window = open();
    for (OptionPage page : {PageOptions, PageSearchOptions, PagePreviewLists, PageSearchResults, PageSearchCriteria,
                            PageProfiles}) {
        showPage(window, page);
        const QSize design = window->picOptionen[page]->designSize();
        EXPECT_GE(design.width(), OptionPageOf(page).DesignSize.width());
        window->resize(1000, 800);
        QApplication::processEvents();
        EXPECT_EQ(shown(window)->size(), design) << int(page);
        // Fifty pixels short in both directions, so that both scroll bars are needed.
        window->scMain->setFixedSize(design.width() - 50, design.height() - 50);
        QApplication::processEvents();
        EXPECT_EQ(shown(window)->size(), design) << int(page);
        EXPECT_TRUE(window->scMain->ScrollBarHorizontalVisible()) << int(page);
        EXPECT_TRUE(window->scMain->ScrollBarVerticalVisible()) << int(page);
        window->scMain->setMinimumSize(0, 0);
        window->scMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

TEST_F(PageLayoutTest, APageSwitchLaysOutAtOnceAndALowWindowGivesNoNegativeSize)
{
    frmMain* window = open();
    showPage(window, PageOptions);
    window->resize(1100, 750);
    QApplication::processEvents();
    showPage(window, PageFileFilter);
    // Checked without another resize: the switch alone has to fit the new page to a window that
    // was resized while a different page was shown.
    EXPECT_EQ(shown(window)->width(), window->scMain->width());

    // Three pixels are less than a scroll bar needs, and the width of 100 below calls for the
    // horizontal one. The area's height less the bar would then be negative, which must not reach
    // the page.
    window->scMain->setFixedHeight(3);
    QApplication::processEvents();
    window->scMain->setFixedWidth(100);
    QApplication::processEvents();
    EXPECT_GE(shown(window)->height(), 0);
    EXPECT_GT(shown(window)->width(), 0);
}

}  // namespace
