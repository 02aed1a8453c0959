/*
 * Owns the one process state, created at the first call.
 */
#include "core/ProcessState.h"

ProcessState& Process()
{
    static ProcessState state;
    return state;
}

QString InDataFolder(const QString& fileName)
{
    return Process().DataFolder + u'/' + fileName;
}
