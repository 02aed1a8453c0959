/*
 * Swaps the set-up prompts for lambdas that log each question in asked and reply from answer or
 * chosen, so a test can press a page's real buttons without a dialog opening. Both are read at the
 * moment of asking, so a test sets them before the click. Fill and Entries carry plain text lists
 * into a page and out of it.
 */
#pragma once

#include "tests/setup/MainWindowFixture.h"

#include "setup/FilterListPage.h"
#include "setup/SetupPrompts.h"

#include <QListWidget>
#include <optional>

// A main window fixture whose set-up prompts answer from the test and record what they were asked;
// for the filter pages on real widgets.
class FilterPromptsFixture : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Prompts().Input = [this](QWidget*, const QString& title, const QString& prompt, const QString& proposal) {
            asked << title + u'|' + prompt + u'|' + proposal;
            return answer;
        };
        Prompts().ChooseFilterPaths = [this](QWidget*, bool withFiles, const QString& startFolder) {
            asked << QStringLiteral("chooser|%1|%2").arg(withFiles ? "files" : "folders", startFolder);
            return chosen;
        };
    }
    void TearDown() override
    {
        // The prompts hold lambdas that use this fixture, so they are reset before it goes away.
        ResetPrompts();
        MainWindowFixture::TearDown();
    }

    static QStringList Entries(const FilterListPage& page)
    {
        QStringList entries;
        for (int row = 0; row < page.list->count(); ++row)
            entries << (page.list->item(row)->checkState() == Qt::Checked ? u'+' : u'-') + page.list->item(row)->text();
        return entries;
    }
    static void Fill(FilterListPage& page, const QStringList& texts)
    {
        SetupSettings setup;
        for (const QString& text : texts) {
            // Both filters get the same unchecked entries, so the page may be the file or the
            // folder page.
            setup.Search.FileFilter.Entries.push_back({text, false});
            setup.Search.FolderFilter.Entries.push_back({text, false});
        }
        page.loadSetup(setup);
    }

    std::optional<QString> answer;
    QStringList chosen;
    QStringList asked;
};
