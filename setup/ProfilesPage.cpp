#include "setup/ProfilesPage.h"

ProfilesPage::ProfilesPage(QWidget* parent) : OptionPageWidget(PageProfiles, parent)
{
}
