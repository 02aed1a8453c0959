#pragma once

#include "core/ErrorPresenter.h"
#include "core/ProcessState.h"

#include <QStringList>
#include <QTemporaryDir>

// Collects the reports of the error path while it lives, with "error.log" in a folder of its own.
class ErrorCapture {
public:
    ErrorCapture() : m_savedDataFolder(Process().DataFolder)
    {
        Process().DataFolder = m_logFolder.path();
        SetErrorPresenter([this](const QString& report) { Reports.append(report); });
    }
    ~ErrorCapture()
    {
        SetErrorPresenter(nullptr);
        Process().DataFolder = m_savedDataFolder;
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    QStringList Reports;

private:
    QString m_savedDataFolder;
    QTemporaryDir m_logFolder;
};
