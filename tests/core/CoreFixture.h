#pragma once

#include "core/Clock.h"
#include "core/ErrorPresenter.h"
#include "core/MainWindowHooks.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/ResultWindowHooks.h"
#include "core/RunState.h"
#include "core/SystemReportValues.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <filesystem>
#include <stdexcept>

// A fresh process state with DataFolder in a temporary folder, a fixed clock (19.12.2026 14:05:09),
// the German locale, and recording stand-ins for the error presenter and the message boxes.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Process() = ProcessState{};
        Process().DataFolder = folder.path();
        Process().ResultFolder = folder.path();
        Process().SettingsFilePath = folder.filePath(QStringLiteral("config.ini"));
        Process().TmpLogName = QStringLiteral("12345X7.log");
        Process().AppTitle = QStringLiteral("Zorvex");
        RunState = RunRunning;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Clock::SetNow([] { return QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9)); });
        SetErrorPresenter([this](const QString& report) { reports << report; });
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            messages << request.Prompt;
            return int32_t{MsgBox::Ok};
        });
    }

    void TearDown() override
    {
        SetErrorPresenter({});
        MsgBox::SetPresenter({});
        SetSystemReportProvider({});
        Clock::SetNow({});
        QLocale::setDefault(QLocale::c());
        Process() = ProcessState{};
        // QTemporaryDir removes by text and so leaves entries whose names are no UTF-8 behind.
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(folder.path()).toStdString(), ignored);
    }

    QString Read(const QString& fileName) const
    {
        QFile file(folder.filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    QStringList reports;
    QStringList messages;
};

// Hooks of a result window that tests fill in; registered for the lifetime of the object.
class FakeResultWindow : public ResultWindowHooks {
public:
    FakeResultWindow() { ResultWindow::Register(this); }
    ~FakeResultWindow() override { ResultWindow::Unregister(this); }
    bool isLoaded() const override { return loaded; }
    void setErrorLabel(const QString& text) override { labels << text; }
    QStringList statusPanes() const override
    {
        if (throwing)
            throw std::runtime_error("status bar gone");
        return panes;
    }

    bool loaded = true;
    bool throwing = false;
    QStringList panes;
    QStringList labels;
};

// Hooks of a main window that tests fill in; registered for the lifetime of the object.
class FakeMainWindow : public MainWindowHooks {
public:
    FakeMainWindow() { MainWindow::Register(this); }
    ~FakeMainWindow() override { MainWindow::Unregister(this); }
    std::vector<int32_t> criteriaValues() const override
    {
        if (throwing)
            throw std::runtime_error("check boxes gone");
        return criteria;
    }
    QStringList checkedSourceFolders() const override { return folders; }
    QString appTitleText() const override { return title; }
    void FilterHinzufügen(QString& filterText) override { fileFilters << filterText; }
    void FilterHinzufügenOrdner(QString& filterText) override { folderFilters << filterText; }
    bool logNoActions() const override { return noActionLog; }
    bool fileManagerNoDialog() const override { return noActionSummary; }

    bool throwing = false;
    bool noActionLog = false;
    bool noActionSummary = false;
    std::vector<int32_t> criteria;
    QStringList folders;
    QString title;
    QStringList fileFilters;
    QStringList folderFilters;
};
