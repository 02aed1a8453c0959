// The shown page's fit into the scroll container scMain.
#include "setup/frmMain.h"

#include "controls/kxScrollContainer/ScrollContainer.h"
#include "setup/OptionPageWidget.h"

#include <QStyle>

#include <algorithm>

void frmMain::scMain_Resize()
{
    // The page is sized first: the container lays its bars out when their modes are set. Sizes are
    // clamped, so a very low window gives none below zero.
    OptionPageWidget* page = picOptionen.at(m_currentPage);
    const QSize design = page->designSize();
    if (!OptionPageOf(m_currentPage).Stretches) {
        page->resize(design);
        scMain->SetScrollBarHorizontal(ScrollContainer::AutomaticBottomOrRight);
        scMain->SetScrollBarVerticle(ScrollContainer::AutomaticBottomOrRight);
        return;
    }
    // Wider than the design: the page takes the container's width. Else it keeps the design width
    // (never a wider one it had before) and scrolls sideways. It never scrolls up and down: it is
    // as high as the container less a horizontal bar, so nothing hides behind the bar.
    const QSize room = scMain->size();
    const bool wider = room.width() > design.width();
    const int bar = wider ? 0 : scMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scMain);
    const int height = std::max(0, room.height() - bar);
    if (wider)
        page->setGeometry(0, 0, room.width(), height);
    else
        page->resize(design.width(), height);
    scMain->SetScrollBarVerticle(ScrollContainer::Never);
    scMain->SetScrollBarHorizontal(wider ? ScrollContainer::Never : ScrollContainer::AutomaticBottomOrRight);
}
