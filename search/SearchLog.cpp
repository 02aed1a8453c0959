/*
 * Forwards the engine's log lines unchanged to the program-wide log.
 */
#include "search/SearchLog.h"

#include "core/modMain.h"

void ProtocolLog::Log(const QString& text, bool isError, bool showInStatus)
{
    modMain::LogProtokoll(text, isError, showInStatus);
}
