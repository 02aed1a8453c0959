#pragma once

#include <QString>
#include <cstdint>

// The process-wide path and process globals. Start-up fills them in its fixed order; until then they
// hold empty values. Everything runs on the one UI thread, so nothing locks them.
struct ProcessState {
    // Path globals
    QString DataFolder;
    QString SettingsFilePath;
    QString CurrentProfilePath;
    QString ResultFolder;
    QString TmpLogName;
    QString HelpFilePath;

    // Process globals
    QString AppTitle;
    double StartTime = 0;  // local date and time as OLE days
    int16_t IsBetaBuild = 0;
    QString VersionText;
    int32_t ErrorCount = 0;
    bool IsNT = false;
    int32_t ProgressIntervalMs = 1000;
    QString TextEscCancel;
    QString TextCountingFiles;
    QString TextSourceLabel;
    QString ProductWebAddress;
    int16_t LanguageId = 0;
};

// The one instance; tests may assign a fresh state.
ProcessState& Process();

// The path of a file in DataFolder.
QString InDataFolder(const QString& fileName);
