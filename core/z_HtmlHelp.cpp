/*
 * Leads both public topic calls through one private ShowTopic, which checks the help folder and
 * the viewer before it calls the viewer. The folder is read from Process() on each call, so a
 * change of HelpFilePath counts from the next topic on.
 */
#include "core/z_HtmlHelp.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"

#include <QFileInfo>
#include <utility>

namespace z_HtmlHelp {

namespace {

HelpViewer& Viewer()
{
    static HelpViewer viewer;
    return viewer;
}

// The two callers differ only in the procedure name passed to ZxTrap.
void ShowTopic(const char* procName, const QString& topic)
{
    ZxTrap(procName, "z_HtmlHelp", [&] {
        // Both checks run before the decision, so a missing folder is reported even when no viewer
        // is set.
        const bool missing = CHMisMissing();
        const bool noViewer = IE3isMissing();
        if (!missing && !noViewer)
            Viewer()(Process().HelpFilePath, topic);
    });
}

}  // namespace

void SetHelpViewer(HelpViewer viewer)
{
    Viewer() = std::move(viewer);
}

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
        // A plain file of that name also counts as missing.
        if (QFileInfo(helpPath).isDir())
            return false;
        MsgBox::Show(z_Translate::TL(1124, "Die Hilfedatei '%1' konnte nicht gefunden werden!", helpPath),
                     MsgBox::Exclamation);
        return true;
    });
}

bool IE3isMissing()
{
    return !Viewer();
}

}  // namespace z_HtmlHelp
