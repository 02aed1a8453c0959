/*
 * Drives the file action dialog through its widgets and checks what it shows, enables, stores and
 * returns. Form_Load fills the widgets from the section "Aktionen" of an ini file, a change of
 * action or link then adjusts the other widgets, and leaving the dialog writes the choices back.
 * The fixture points the global process state at an ini file in a temporary folder and answers
 * message boxes itself, so the tests run without a user. Values for a test must be stored before
 * Form_Load is called.
 */
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestLanguage.h"
#include "tests/support/TextFit.h"

#include "actions/frmAktionen.h"
#include "core/IniFile.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/z_Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Keys that must be present after each way out of the dialog. One that the dialog stops writing
// shows up as "<missing>" from stored().
const QStringList StoredKeys{u"Aktion"_qs,           u"OptionShortcut"_qs, u"OptionHardlink"_qs,
                             u"DateienEntfernen"_qs, u"GruppenEntfernen"_qs, u"Ordner"_qs,
                             u"Ordnerstruktur"_qs,   u"CreateSubfolder"_qs, u"CreateSubfolderText"_qs,
                             u"CheckGroupsAllFilesSelected"_qs, u"SetFileSizeToZero"_qs, u"Rename"_qs,
                             u"DelEmptyFolders"_qs};

class frmAktionenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Copied before the path below is changed, so that TearDown can hand the global state back
        // unchanged to the next test.
        m_saved = Process();
        Process().CurrentProfilePath = m_dir.filePath(u"config.ini"_qs);
        // Answers Ok at once and keeps the prompt for the test to look at. The lambda holds this,
        // so TearDown has to take the presenter away before the fixture is destroyed.
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            m_messages << request.Prompt;
            return int32_t(MsgBox::Ok);
        });
    }
    void TearDown() override
    {
        MsgBox::SetPresenter({});
        Process() = m_saved;
    }

    void store(const QList<std::pair<QString, QString>>& values)
    {
        IniFile::Update(Process().CurrentProfilePath, [&](IniFile& ini) {
            for (const auto& [key, value] : values)
                ini.SetValue(u"Aktionen"_qs, key, value);
            return true;
        });
    }
    // Reads the file anew on each call, so it sees what the dialog has written and not what its
    // widgets hold. The fallback text tells an absent key from one stored empty.
    QString stored(const QString& key) const
    {
        return IniFile::Load(Process().CurrentProfilePath)->Value(u"Aktionen"_qs, key).value_or(u"<missing>"_qs);
    }
    QString folder(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    QStringList m_messages;

private:
    ProcessState m_saved;
};

TEST_F(frmAktionenTest, FirstOpeningShowsTheDefaults)
{
    // No ini file exists yet, so these are the values Form_Load falls back on. Action 0 is chosen,
    // which leaves the links and the removal of empty folders usable but disables the target
    // folder, the rename text and the truncation.
    frmAktionen dialog;
    dialog.Form_Load(3, 2048);
    EXPECT_EQ(dialog.SelectedAction(), 0);
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    for (QCheckBox* link : dialog.chkLinks) {
        EXPECT_FALSE(link->isChecked());
        EXPECT_TRUE(link->isEnabled());
    }
    EXPECT_FALSE(dialog.fraOrdner->isEnabled());
    EXPECT_TRUE(dialog.txtOrdner->text().isEmpty());
    EXPECT_TRUE(dialog.chkCreateSubfolder->isChecked());
    EXPECT_TRUE(dialog.chkOrdnerstruktur->isChecked());
    EXPECT_EQ(dialog.txtSubfolder->text(), u"\"%USERNAME%\\\"YYYY-MM-DD HH-NN-SS"_qs);
    EXPECT_TRUE(dialog.chkDateienEntfernen->isChecked());
    EXPECT_FALSE(dialog.chkGruppenEntfernen->isChecked());
    EXPECT_TRUE(dialog.chkCheckGroupsAllFilesSelected->isChecked());
    EXPECT_EQ(dialog.txtRename->text(), u"DUPLIKAT %1%2"_qs);
    EXPECT_FALSE(dialog.txtRename->isEnabled());
    EXPECT_FALSE(dialog.chkSetFileSizeToZero->isChecked());
    EXPECT_FALSE(dialog.chkSetFileSizeToZero->isEnabled());
    EXPECT_FALSE(dialog.chkDelEmptyFolders->isChecked());
    EXPECT_TRUE(dialog.chkDelEmptyFolders->isEnabled());
    EXPECT_EQ(dialog.lblInfo[0]->text(), u"Ausgewählte Dateien: 3"_qs);
    // Just the start of the label is compared; how 2048 bytes are formatted is left open here.
    EXPECT_TRUE(dialog.lblInfo[1]->text().startsWith(u"Größe: "_qs));
}

TEST_F(frmAktionenTest, BothLinkKeysOnLeaveTheHardLink)
{
    // Both links are stored as on although they exclude each other. Loading keeps index 1, the
    // hard link, and clears index 0, and Options() reports the same choice. The stored action 2
    // brings its folder frame and path with it.
    store({{u"OptionShortcut"_qs, u"1"_qs}, {u"OptionHardlink"_qs, u"1"_qs}, {u"DelEmptyFolders"_qs, u"1"_qs},
           {u"Aktion"_qs, u"2"_qs}, {u"Ordner"_qs, u"/target"_qs}});
    frmAktionen dialog;
    dialog.Form_Load(0, 0);
    EXPECT_FALSE(dialog.chkLinks[0]->isChecked());
    EXPECT_TRUE(dialog.chkLinks[1]->isChecked());
    EXPECT_EQ(dialog.SelectedAction(), 2);
    EXPECT_TRUE(dialog.fraOrdner->isEnabled());
    EXPECT_EQ(dialog.txtOrdner->text(), u"/target"_qs);
    EXPECT_EQ(dialog.Options().Link, LinkHardlink);
}

TEST_F(frmAktionenTest, BadStoredActionChoosesNoneAndKeepsOkDisabled)
{
    // Not a number, above the highest action 4, below the lowest action 0, and empty. None of them
    // falls back to action 0: the user has to choose, and OK stays disabled until then.
    for (const char* bad : {"abc", "7", "-1", ""}) {
        store({{u"Aktion"_qs, QString::fromUtf8(bad)}});
        frmAktionen dialog;
        dialog.Form_Load(0, 0);
        EXPECT_EQ(dialog.SelectedAction(), -1) << bad;
        EXPECT_FALSE(dialog.OKButton->isEnabled()) << bad;
        dialog.optAktion[3]->setChecked(true);
        EXPECT_TRUE(dialog.OKButton->isEnabled()) << bad;
    }
}

TEST_F(frmAktionenTest, EnableStatesFollowActionAndLinks)
{
    struct Case {
        int action;
        int link;  // -1: none checked before choosing the action
        bool linksEnabled, linkStaysChecked, folderEnabled, renameEnabled, delEmptyEnabled;
    };
    // The row {1, 1, ...} reads: with link 1 checked, choosing action 1 unchecks and disables it,
    // enables the folder, and leaves renaming and the removal of empty folders disabled. In the
    // rows with a link and action 0, 2 or 3 the empty-folder box is enabled again, although
    // checking the link has just disabled it: the choice of action comes last and decides.
    const Case cases[] = {
        {0, -1, true, false, false, false, true},  {1, -1, false, false, true, false, false},
        {2, -1, true, false, true, false, true},   {3, -1, true, false, false, false, true},
        {4, -1, false, false, false, true, false}, {0, 0, true, true, false, false, true},
        {1, 1, false, false, true, false, false},  {2, 1, true, true, true, false, true},
        {3, 0, true, true, false, false, true},    {4, 0, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Starts from an action other than the one under test, because checking a radio button
        // that is already checked emits no signal and the handler would not run. Action 0 starts
        // from 3, the others from 0; both allow links, so a link can be checked first.
        store({{u"Aktion"_qs, c.action == 0 ? u"3"_qs : u"0"_qs}});
        frmAktionen dialog;
        dialog.Form_Load(0, 0);
        // Checked beforehand, so that an unchecked box further down proves that the dialog cleared
        // it.
        dialog.chkDelEmptyFolders->setChecked(true);
        if (c.link >= 0) {
            dialog.chkLinks[c.link]->setChecked(true);
            EXPECT_FALSE(dialog.chkDelEmptyFolders->isEnabled());
            EXPECT_FALSE(dialog.chkDelEmptyFolders->isChecked());
        }
        dialog.optAktion[c.action]->setChecked(true);
        const auto where = testing::Message() << "action " << c.action << " link " << c.link;
        EXPECT_EQ(dialog.chkLinks[0]->isEnabled(), c.linksEnabled) << where;
        EXPECT_EQ(dialog.chkLinks[1]->isEnabled(), c.linksEnabled) << where;
        // With link -1 the left side is false without touching chkLinks[-1], and the table has
        // false there too.
        EXPECT_EQ(c.link >= 0 && dialog.chkLinks[c.link]->isChecked(), c.linkStaysChecked) << where;
        EXPECT_EQ(dialog.fraOrdner->isEnabled(), c.folderEnabled) << where;
        EXPECT_EQ(dialog.txtRename->isEnabled(), c.renameEnabled) << where;
        EXPECT_EQ(dialog.chkSetFileSizeToZero->isEnabled(), c.renameEnabled) << where;
        EXPECT_EQ(dialog.chkDelEmptyFolders->isEnabled(), c.delEmptyEnabled) << where;
        if (!c.delEmptyEnabled) {
            EXPECT_FALSE(dialog.chkDelEmptyFolders->isChecked()) << where;
        }
    }
}

TEST_F(frmAktionenTest, LeavingRenameUnchecksTheTruncation)
{
    frmAktionen dialog;
    dialog.Form_Load(0, 0);
    dialog.optAktion[4]->setChecked(true);
    dialog.chkSetFileSizeToZero->setChecked(true);
    dialog.optAktion[2]->setChecked(true);
    // The box itself is cleared, not just disabled, so Form_QueryUnload writes 0 for an action
    // that does not truncate.
    EXPECT_FALSE(dialog.chkSetFileSizeToZero->isChecked());
    dialog.Form_QueryUnload();
    EXPECT_EQ(stored(u"SetFileSizeToZero"_qs), u"0"_qs);
}

TEST_F(frmAktionenTest, PreviewShowsTargetAndExpandedSubfolder)
{
    frmAktionen dialog;
    dialog.Form_Load(0, 0);
    // Quoted text is taken literally and its backslash comes out as "/", so the pattern gives
    // "fixed/" followed by the year.
    dialog.txtSubfolder->setText(u"\"fixed\\\"yyyy"_qs);
    const QString year = QString::number(QDate::currentDate().year());
    // With or without a closing slash the target gives the same path, in 2026 "/ziel/fixed/2026":
    // the separator is not doubled.
    for (const QString& target : {u"/ziel"_qs, u"/ziel/"_qs}) {
        dialog.txtOrdner->setText(target);
        EXPECT_EQ(dialog.lblInfo[2]->text(), u"/ziel/fixed/"_qs + year);
    }
    dialog.chkCreateSubfolder->setChecked(false);
    EXPECT_EQ(dialog.lblInfo[2]->text(), u"-"_qs);
    EXPECT_FALSE(dialog.txtSubfolder->isEnabled());
    EXPECT_FALSE(dialog.lblInfo[2]->isEnabled());
}

// Each way out, clicked on the shown modal dialog; every way stores all thirteen keys.
TEST_F(frmAktionenTest, OkCancelAndCloseBoxStoreTheChoices)
{
    enum Way { Ok, Cancel, CloseBox };
    for (Way way : {Ok, Cancel, CloseBox}) {
        // Each way starts without a file, so that keys written by the pass before cannot hide one
        // that is missing now.
        QFile::remove(Process().CurrentProfilePath);
        store({{u"Aktion"_qs, u"4"_qs}, {u"Rename"_qs, u"neu %1"_qs}});
        // Queued before Run, which does not return until the dialog is left. The timer fires
        // inside the dialog's own event loop, when there is an active modal widget to find.
        QTimer::singleShot(0, [way] {
            auto* dialog = qobject_cast<frmAktionen*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->chkSetFileSizeToZero->setChecked(true);
            dialog->chkGruppenEntfernen->setChecked(true);
            if (way == Ok)
                dialog->OKButton->click();
            else if (way == Cancel)
                dialog->CancelButton->click();
            else
                dialog->close();
        });
        const std::optional<FileActionOptions> options = frmAktionen::Run(nullptr, 1, 1);
        EXPECT_EQ(options.has_value(), way == Ok) << way;
        if (options) {
            EXPECT_EQ(options->Aktion, ActionRename);
            EXPECT_EQ(options->ActionName, u"Dateien umbenennen"_qs);
            EXPECT_EQ(options->Rename, u"neu %1"_qs);
            EXPECT_TRUE(options->SetFileSizeToZero);
        }
        for (const QString& key : StoredKeys)
            EXPECT_NE(stored(key), u"<missing>"_qs) << key.toStdString() << " way " << way;
        EXPECT_EQ(stored(u"Aktion"_qs), u"4"_qs);
        EXPECT_EQ(stored(u"SetFileSizeToZero"_qs), u"1"_qs);
        EXPECT_EQ(stored(u"GruppenEntfernen"_qs), u"1"_qs);
        // This key was not stored beforehand, so the dialog has written out its default.
        EXPECT_EQ(stored(u"CreateSubfolderText"_qs), u"\"%USERNAME%\\\"YYYY-MM-DD HH-NN-SS"_qs);
    }
}

TEST_F(frmAktionenTest, OkCreatesTheCopyFolderOrStaysOpen)
{
    frmAktionen dialog;
    dialog.Form_Load(0, 0);
    dialog.show();
    dialog.optAktion[1]->setChecked(true);
    // Neither "new" nor "deep" exists, so accepting has to make both levels. Tag becomes "1" once
    // OK has gone through.
    dialog.txtOrdner->setText(folder("new/deep"));
    dialog.OKButton->click();
    EXPECT_TRUE(QDir(folder("new/deep")).exists());
    EXPECT_EQ(dialog.Tag, u"1"_qs);

    // A plain file stands where the path needs a folder, so creating "file/sub" fails whatever
    // rights the user has.
    QFile blocker(folder("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Tag still holds "1" from the accepted click; without the reset a refused OK would look like
    // an accepted one.
    dialog.Tag = u"0"_qs;
    dialog.show();
    dialog.txtOrdner->setText(folder("file/sub"));
    dialog.OKButton->click();
    EXPECT_EQ(dialog.Tag, u"0"_qs);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(folder("file/sub")));

    // Action 0 needs no target folder, so OK goes through with an empty path.
    dialog.optAktion[0]->setChecked(true);
    dialog.txtOrdner->clear();
    dialog.OKButton->click();
    EXPECT_EQ(dialog.Tag, u"1"_qs);
}

// In German and in English: no text cut off. With ZORVEX_SCREENSHOT_DIR set, the dialog is saved
// there as a picture to look at.
class frmAktionenLanguageTest : public frmAktionenTest, public testing::WithParamInterface<int16_t> {};

TEST_P(frmAktionenLanguageTest, NoTextIsClipped)
{
    Process().DataFolder = m_dir.path();
    Process().SettingsFilePath = Process().CurrentProfilePath;
    ASSERT_TRUE(UseLanguage(GetParam()));
    {
        // The block ends the dialog's life before Exit_Sprache is called.
        frmAktionen dialog;
        dialog.Form_Load(12, 123456789);
        dialog.optAktion[1]->setChecked(true);
        dialog.txtOrdner->setText(u"/home/daten/kopien"_qs);
        dialog.show();
        // Lets the pending show and layout events run, so that texts are measured against the
        // final widget sizes.
        QApplication::processEvents();
        EXPECT_EQ(ClippedTexts(&dialog), QStringList());
        if (const QString shots = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR"); !shots.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/frmAktionen-%1.png").arg(GetParam()));
    }
    z_Translate::Exit_Sprache();
}

// The value also goes into the picture's name, for example frmAktionen-7.png, so the two runs do
// not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, frmAktionenLanguageTest, testing::Values(int16_t{7}, int16_t{9}));

}  // namespace
