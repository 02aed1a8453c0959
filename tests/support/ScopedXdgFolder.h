#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Points an XDG folder variable at a temporary folder for the duration of a test.
class ScopedXdgFolder {
public:
    ScopedXdgFolder(const char* variable, const QString& folder)
        : m_variable(variable), m_had(qEnvironmentVariableIsSet(variable)), m_old(qgetenv(variable))
    {
        qputenv(variable, QFile::encodeName(folder));
    }
    ~ScopedXdgFolder()
    {
        if (m_had)
            qputenv(m_variable, m_old);
        else
            qunsetenv(m_variable);
    }
    ScopedXdgFolder(const ScopedXdgFolder&) = delete;
    ScopedXdgFolder& operator=(const ScopedXdgFolder&) = delete;

private:
    const char* m_variable;
    bool m_had;
    QByteArray m_old;
};

// $XDG_DATA_HOME: the home trash's folder.
class ScopedDataHome : public ScopedXdgFolder {
public:
    explicit ScopedDataHome(const QString& folder) : ScopedXdgFolder("XDG_DATA_HOME", folder) {}
};

// $XDG_RUNTIME_DIR: where the instance locks lie, so that a test's locks meet no other process's.
class ScopedRuntimeFolder : public ScopedXdgFolder {
public:
    explicit ScopedRuntimeFolder(const QString& folder) : ScopedXdgFolder("XDG_RUNTIME_DIR", folder) {}
};
