#include "setup/SourceFolderPage.h"

SourceFolderPage::SourceFolderPage(QWidget* parent) : OptionPageWidget(PageSourceFolders, parent)
{
}
