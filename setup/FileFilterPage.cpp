#include "setup/FileFilterPage.h"

FileFilterPage::FileFilterPage(QWidget* parent) : OptionPageWidget(PageFileFilter, parent)
{
}
