#include "core/z_HtmlHelp.h"

#include "core/HelpWindow.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"

#include <QFileInfo>

namespace z_HtmlHelp {

namespace {

void ShowTopic(const char* procName, const QString& topic)
{
    ZxTrap(procName, "z_HtmlHelp", [&] {
        const bool missing = CHMisMissing();
        const bool noViewer = IE3isMissing();
        if (!missing && !noViewer)
            HelpWindow::ShowTopic(Process().HelpFilePath, topic);
    });
}

}  // namespace

void ZeigeHelpTopic(const QString& topic)
{
    ShowTopic("ZeigeHelpTopic", topic);
}

void ShowHelpTopic(const QString& topic)
{
    ShowTopic("ShowHelpTopic", topic);
}

bool CHMisMissing()
{
    return ZxTrap("CHMisMissing", "z_HtmlHelp", [] {
        const QString& helpPath = Process().HelpFilePath;
        if (QFileInfo(helpPath).isDir())
            return false;
        MsgBox::Show(z_Translate::TL(1124, "Die Hilfedatei '%1' konnte nicht gefunden werden!", helpPath),
                     MsgBox::Exclamation);
        return true;
    });
}

bool IE3isMissing()
{
    return false;
}

}  // namespace z_HtmlHelp
