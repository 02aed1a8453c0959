#pragma once

#include <QString>

// Where the engine's log lines go: the run's temporary log, an error line also shown in the search
// panel's message label.
class SearchLog {
public:
    virtual ~SearchLog() = default;
    virtual void Log(const QString& text, bool isError, bool showInStatus) = 0;

    void LogError(const QString& text) { Log(text, true, true); }
};

// The program's log (modMain::LogProtokoll).
class ProtocolLog : public SearchLog {
public:
    void Log(const QString& text, bool isError, bool showInStatus) override;
};
