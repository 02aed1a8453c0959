// The search set-up sections of the settings file and of profiles. Filled by the settings codec;
// until then start-up loads and shut-down writes nothing of the pages.
#include "setup/frmMain.h"

void frmMain::EinstellungenLaden(const QString& file, bool skipFolders, bool loadCriteria)
{
    Q_UNUSED(file);
    Q_UNUSED(skipFolders);
    Q_UNUSED(loadCriteria);
}

void frmMain::EinstellungenSpeichern(const QString& file)
{
    Q_UNUSED(file);
}
