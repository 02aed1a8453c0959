// The public ways into the filter pages: the result window adds filters through them while this
// window is hidden, the folder grid's menu chooses folder filters; the result window reads the
// compare program and the file actions' two options here.
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/OptionsPage.h"
#include "setup/frmMain.h"

#include <QCheckBox>
#include <QLineEdit>

void frmMain::FilterHinzufügen(QString& filterText)
{
    static_cast<FileFilterPage*>(picOptionen[PageFileFilter])->addFilter(filterText);
}

void frmMain::FilterHinzufügenOrdner(QString& filterText)
{
    static_cast<FolderFilterPage*>(picOptionen[PageFolderFilter])->addFilter(filterText);
}

void frmMain::FilterAuswählenOrdner(const QString& startFolder)
{
    static_cast<FolderFilterPage*>(picOptionen[PageFolderFilter])->FilterAuswählenOrdner(startFolder);
}

QString frmMain::compareProgram() const
{
    return m_optionsPage->txtPrgVergleich->text();
}

QString frmMain::compareInWord() const
{
    return m_optionsPage->txtPrgVergleichWord->text();
}

bool frmMain::logNoActions() const
{
    return m_optionsPage->chkLogNoActions->isChecked();
}

bool frmMain::fileManagerNoDialog() const
{
    return m_optionsPage->chkDateiManagerKeinDialog->isChecked();
}
