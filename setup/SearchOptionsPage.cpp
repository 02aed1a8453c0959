#include "setup/SearchOptionsPage.h"

SearchOptionsPage::SearchOptionsPage(QWidget* parent) : OptionPageWidget(PageSearchOptions, parent)
{
}
