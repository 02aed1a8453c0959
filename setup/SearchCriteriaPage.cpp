#include "setup/SearchCriteriaPage.h"

SearchCriteriaPage::SearchCriteriaPage(QWidget* parent) : OptionPageWidget(PageSearchCriteria, parent)
{
}
