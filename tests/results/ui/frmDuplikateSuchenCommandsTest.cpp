/*
 * Opens the result window in German and in English and checks its tool bars, menus and context
 * menus for pictures, captions and cut-off text, saving pictures along the way. Open fills a small
 * store and shows the window; the first test then walks the bars and menus, follows submenus, and
 * repeats the text check with small icons. The second test saves the bar state from one window and
 * opens another that has to take it over.
 */
#include "commands/ResultCommandIds.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/IconStore.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/frmDuplikateSuchen.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestLanguage.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// The result window over a small filled store, in German (7) and English (9): its bars show every
// picture and caption and cut none off. The pictures go to $ZORVEX_SCREENSHOT_DIR (else the
// temporary folder) to look at.
class ResultWindowBarsTest : public CoreFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The language has to stand before a window is made, since a caption is compared in that
        // language. A failure here also keeps the test body from running.
        ASSERT_TRUE(UseLanguage(GetParam()));
    }

    void TearDown() override
    {
        z_Translate::Exit_Sprache();
        CoreFixture::TearDown();
    }

    // The caller owns the window. As it deletes itself when it closes, a test must let the pointer
    // go out of scope and not close the window.
    std::unique_ptr<frmDuplikateSuchen> Open()
    {
        auto window = std::make_unique<frmDuplikateSuchen>();
        ResultRows& rows = window->rows();
        rows.Report_Create_Root_Node();
        TreeGridStore& store = window->store();
        const RowId root = store.firstChild(NoRow);
        for (int g = 0; g < 6; ++g) {
            const RowId group = store.addRow(root, QStringLiteral("Foto_%1.jpg").arg(g));
            for (int f = 0; f < 3; ++f) {
                const RowId file = store.addRow(group, QStringLiteral("Foto_%1.jpg").arg(g));
                store.setCell(file, rows.Keys().path, QStringLiteral("/home/anna/Bilder/%1").arg(2020 + f));
            }
            store.setCell(group, rows.Keys().anz, int64_t{3});
        }
        store.setExpanded(root, true);
        window->Start_CreateSourceFolderMenu(0, QStringLiteral("/home/anna/Bilder"));
        // An ampersand marks a shortcut letter in Qt menu texts, so this path tries that case as
        // well.
        window->Start_CreateSourceFolderMenu(1, QStringLiteral("/srv/Fotos & Filme"));
        // Never smaller than the size hint, so the bars get the room they ask for.
        window->resize(window->sizeHint().expandedTo(QSize(1000, 600)));
        window->show();
        QApplication::processEvents();
        return window;
    }

    static QString ScreenshotFolder()
    {
        QString path = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
        if (path.isEmpty())
            path = QDir::temp().filePath(QStringLiteral("zorvex-screenshots"));
        QDir().mkpath(path);
        return path;
    }

    void Save(QWidget* widget, const QString& name)
    {
        EXPECT_TRUE(widget->grab().save(QDir(ScreenshotFolder()).filePath(QStringLiteral("%1-%2.png").arg(name).arg(GetParam()))));
    }

    // Every entry of a menu shows its caption and, where it has a picture number, the picture.
    void ExpectMenuComplete(const CommandBar* menu, const QString& name)
    {
        // Submenus are handled by recursion; the name grows by the id, so entry 28 of menu2 is
        // passed down as menu2-28.
        for (const CommandControl* control : menu->controls()) {
            if (!control->visible())
                continue;
            // Only an edit field may be without text.
            EXPECT_FALSE(control->action()->text().isEmpty() && control->type() != CommandControlType::Edit)
                << name.toStdString() << " " << control->id();
            if (control->iconId() != IconStore::NoIcon) {
                EXPECT_FALSE(control->action()->icon().isNull()) << name.toStdString() << " " << control->id();
            }
            if (control->commandBar())
                ExpectMenuComplete(control->commandBar(), name + QLatin1Char('-') + QString::number(control->id()));
        }
    }

    void SaveMenu(QMenu* menu, const QString& name)
    {
        // A menu that was never popped up may not have its fitted size yet, so it is given one
        // before the text check and the picture.
        menu->adjustSize();
        EXPECT_EQ(ClippedTexts(menu), QStringList{}) << name.toStdString();
        Save(menu, name);
    }
};

TEST_P(ResultWindowBarsTest, TheBarsShowEveryPictureAndCaption)
{
    auto window = Open();
    CommandBars& bars = *window->cbrMain;
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    EXPECT_EQ(ClippedTexts(window.get()), QStringList{});
    for (const CommandBar* bar : bars.bars()) {
        if (bar->kind() != CommandBar::Kind::ToolBar)
            continue;
        // Qt names the button that opens what does not fit on a tool bar qt_toolbar_ext_button. It
        // exists even when nothing is cut off, so its visibility is what counts.
        QToolBar* toolBar = bar->toolBar();
        EXPECT_TRUE(toolBar->isVisible()) << bar->name().toStdString();
        // Every button fits: the bar needs no extension button.
        for (const QToolButton* button : toolBar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(button->isVisible()) << bar->name().toStdString();
        for (const CommandControl* control : bar->controls()) {
            // Labels and edit fields are left out, since no picture or tooltip is asked of them.
            if (!control->visible() || control->type() == CommandControlType::Label ||
                control->type() == CommandControlType::Edit)
                continue;
            EXPECT_FALSE(control->action()->icon().isNull()) << bar->name().toStdString() << " " << control->id();
            EXPECT_FALSE(control->tooltipText().isEmpty()) << bar->name().toStdString() << " " << control->id();
            // widgetForAction gives null for an action that is not on the bar; the ASSERT then
            // stops before the button is used.
            QWidget* button = toolBar->widgetForAction(control->action());
            ASSERT_NE(button, nullptr) << control->id();
            EXPECT_TRUE(button->isVisible()) << bar->name().toStdString() << " " << control->id();
        }
    }
    const QString searchLabel = GetParam() == z_Translate::LangGerman ? QStringLiteral("Suche:") : QStringLiteral("Search:");
    EXPECT_EQ(bars.bar(QStringLiteral("searchbar"))->control(1)->label()->text(), searchLabel);
    Save(window.get(), QStringLiteral("frmDuplikateSuchen"));

    int position = 0;
    for (const CommandControl* popup : bars.bar(QStringLiteral("Menubar"))->controls()) {
        // Counts from 1 and names the menus in messages and picture files, such as
        // frmDuplikateSuchen-menu1.
        ++position;
        EXPECT_FALSE(popup->caption().isEmpty()) << position;
        ExpectMenuComplete(popup->commandBar(), QStringLiteral("menu%1").arg(position));
        SaveMenu(popup->commandBar()->menu(), QStringLiteral("frmDuplikateSuchen-menu%1").arg(position));
    }
    for (const CommandBar* menu : bars.contextMenus()) {
        ExpectMenuComplete(menu, menu->name());
        SaveMenu(menu->menu(), QStringLiteral("frmDuplikateSuchen-context%1").arg(menu->barId()));
    }
    SaveMenu(bars.findControl(ResultCommand::SourceFolderSelect)->commandBar()->menu(),
             QStringLiteral("frmDuplikateSuchen-folders"));
    // The colour menu is reached from one of its entries through the bar that holds it.
    SaveMenu(bars.findControl(ResultCommand::SelectedColor)->parentBar()->menu(), QStringLiteral("frmDuplikateSuchen-colours"));
    SaveMenu(bars.bar(QStringLiteral("toolbar"))->findControl(28)->commandBar()->menu(),
             QStringLiteral("frmDuplikateSuchen-save"));

    // The small pictures fit as well.
    bars.findControl(ResultCommand::BigToolbarIcons)->setChecked(false);
    // The mark for big icons is cleared first; this call then applies the small size, and the text
    // is checked again after the layout has caught up.
    window->Toolbar_ChangeIconSize();
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(window.get()), QStringList{});
    Save(window.get(), QStringLiteral("frmDuplikateSuchen-small"));
}

TEST_P(ResultWindowBarsTest, ABarHiddenBeforeCloseStaysHiddenInTheNextWindow)
{
    {
        // The inner block destroys this window before the next one opens.
        auto window = Open();
        window->cbrMain->bar(QStringLiteral("removebar"))->toolBar()->hide();
        // The closing window's step.
        EXPECT_TRUE(window->commands->ExchangeState(ResultCommandBars::Exchange::Save));
    }
    auto next = Open();
    // isHidden is true for a bar that was hidden itself, while isVisible also needs its window to
    // be shown.
    EXPECT_TRUE(next->cbrMain->bar(QStringLiteral("removebar"))->toolBar()->isHidden());
    EXPECT_TRUE(next->cbrMain->bar(QStringLiteral("selectbar"))->toolBar()->isVisible());
    // The grid reads its options through the window's command marks.
    EXPECT_TRUE(next->CommandChecked(ResultGrid::AutoFitCommand));
    // With false, the delete entry of the file context menu has to disappear.
    next->Kontextmenu_Datei_ChangeVisible(false);
    EXPECT_FALSE(next->cbrMain->contextMenu(ContextFile)->findControl(ResultCommand::FileDelete)->visible());
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultWindowBarsTest, testing::Values(int(z_Translate::LangGerman), int(z_Translate::LangEnglish)));

}  // namespace
