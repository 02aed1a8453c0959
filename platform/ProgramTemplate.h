#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An outside program to start: the program and its arguments, each passed whole, never through a shell.
struct ProgramCall {
    QString Program;
    QStringList Arguments;
};

namespace ProgramTemplate {

// The compare program's call for two files from its stored command template: the template is split
// into arguments first (QProcess::splitCommand: blanks separate, double quotes group), then in each
// argument %1/%2 become the files' paths, %3/%4 their folders, %5/%6 their names, in one pass, so a
// path holding "%2", a blank, a quote or ";" stays inside its own argument. nullopt for a template of
// blanks only.
std::optional<ProgramCall> CompareCall(const QString& commandTemplate, const QString& firstFile,
                                       const QString& secondFile);

}  // namespace ProgramTemplate
