#include "setup/SavedResultsPage.h"

SavedResultsPage::SavedResultsPage(QWidget* parent) : OptionPageWidget(PageSearchResults, parent)
{
}
