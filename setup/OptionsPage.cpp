#include "setup/OptionsPage.h"

OptionsPage::OptionsPage(QWidget* parent) : OptionPageWidget(PageOptions, parent)
{
}
