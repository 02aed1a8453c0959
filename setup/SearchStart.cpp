/*
 * Holds one process-wide factory, which SetResultWindowFactory replaces and ShowResultWindow
 * calls, giving false while it is empty.
 */
#include "setup/SearchStart.h"

namespace SearchStartHandover {

namespace {

// Built on first use, so it is ready even for a call during static initialisation.
ResultWindowFactory& Factory()
{
    static ResultWindowFactory factory;
    return factory;
}

}  // namespace

void SetResultWindowFactory(ResultWindowFactory factory)
{
    Factory() = std::move(factory);
}

bool ShowResultWindow(QWidget* mainWindow, const SearchStart& start)
{
    return Factory() && Factory()(mainWindow, start);
}

}  // namespace SearchStartHandover
