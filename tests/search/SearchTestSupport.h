#pragma once

#include "search/RunControl.h"
#include "search/SearchLog.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>

// Log lines as the engine wrote them.
class RecordingLog : public SearchLog {
public:
    QStringList lines;
    QStringList errors;
    void Log(const QString& text, bool isError, bool) override
    {
        lines << text;
        if (isError)
            errors << text;
    }
    bool HasErrorContaining(const QString& part) const
    {
        for (const QString& line : errors) {
            if (line.contains(part))
                return true;
        }
        return false;
    }
};

// Runs a script at the n-th time events are let through (once per compared block).
class ScriptedRunControl : public HeadlessRunControl {
public:
    int slices = 0;
    std::function<void(int)> onSlice;
    void LetEventsThrough() override
    {
        ++slices;
        if (onSlice)
            onSlice(slices);
    }
    void RefreshNow() override { LetEventsThrough(); }
};

// A folder of byte fixtures that disappears with the object.
class Fixture {
public:
    std::string Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        return Path(name);
    }
    std::string Path(const QString& name) const { return m_dir.filePath(name).toStdString(); }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
