#pragma once

#include <QString>
#include <QStringList>

// Starts a program that lives on by itself (its own session; we never wait for it). Each argument
// reaches it as the bytes of the name it holds, a name that is no UTF-8 included; a bare program name
// is looked for on PATH. False when the program could not be started.
bool StartDetachedProgram(const QString& program, const QStringList& arguments);
