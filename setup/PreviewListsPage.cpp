#include "setup/PreviewListsPage.h"

PreviewListsPage::PreviewListsPage(QWidget* parent) : OptionPageWidget(PagePreviewLists, parent)
{
}
