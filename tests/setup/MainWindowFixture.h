#pragma once

#include "controls/kxScrollContainer/ScrollContainer.h"
#include "core/z_HtmlHelp.h"
#include "core/z_INI.h"
#include "kit/ui/CommandBars.h"
#include "process/modMain_Startup.h"
#include "setup/OptionPageWidget.h"
#include "setup/SourceFolderDrives.h"
#include "setup/frmMain.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScopedXdgFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <memory>

// A main window on a temporary program folder, with recording stand-ins for the help window and the
// launcher that a language switch restarts the program with.
class MainWindowFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("runtime")));
        const QString runtimeFolder = folder.filePath(QStringLiteral("runtime"));
        QFile::setPermissions(runtimeFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        runtime = std::make_unique<ScopedRuntimeFolder>(runtimeFolder);
        Process().VersionText = QStringLiteral("1.0");
        Process().LanguageId = 7;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("help")));
        Process().HelpFilePath = folder.filePath(QStringLiteral("help"));
        z_HtmlHelp::SetHelpViewer([this](const QString&, const QString& topic) { topics << topic; });
        // No drive rows: a window's folder rows are the test's own.
        SourceFolderDrives::SetDriveSource([] { return std::vector<SourceFolderDrives::DriveRow>(); });
        modMain::SetLauncher([this](const QString& program, const QStringList& arguments) {
            launches << (QStringList{program} + arguments).join(u' ');
            return true;
        });
        markFirstRunDone();
    }

    // Not a first start: the preview lists and filters keep what a test gives them.
    static void markFirstRunDone()
    {
        for (const char* key : {"First", "FirstPIC", "Update15", "FirstWMP"})
            z_INI::ProfileSetItem(QStringLiteral("Start"), QString::fromLatin1(key), QStringLiteral("0"),
                                  Process().SettingsFilePath);
    }

    void TearDown() override
    {
        for (const QPointer<frmMain>& window : windows)
            delete window.data();
        z_HtmlHelp::SetHelpViewer({});
        modMain::SetLauncher({});
        SourceFolderDrives::SetDriveSource({});
        runtime.reset();
        CoreFixture::TearDown();
    }

    template <class Window = frmMain>
    Window* open(bool show = true)
    {
        auto* window = new Window;
        windows << window;
        if (show) {
            window->show();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            QApplication::processEvents();
        }
        return window;
    }

    QString setting(const char* section, const char* key) const
    {
        return z_INI::ProfileGetItem(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"),
                                     Process().SettingsFilePath);
    }

    // The page items with a check mark, by command id.
    static std::vector<int> checkedPageItems(const frmMain& window)
    {
        std::vector<int> checked;
        for (const OptionPageInfo& page : OptionPages())
            for (CommandControl* item : window.cbrMenu->findControls(page.CommandId))
                if (item->checked())
                    checked.push_back(page.CommandId);
        return checked;
    }

    QStringList topics;
    QStringList launches;
    QList<QPointer<frmMain>> windows;
    // The window's instance locks meet no other test process's (the program itself runs in some).
    std::unique_ptr<ScopedRuntimeFolder> runtime;
};
