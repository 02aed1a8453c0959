#include "setup/FolderFilterPage.h"

FolderFilterPage::FolderFilterPage(QWidget* parent) : OptionPageWidget(PageFolderFilter, parent)
{
}
