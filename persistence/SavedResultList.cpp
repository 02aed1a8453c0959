/*
 * Carries out the list, delete and rename commands on saved results: it puts the questions and
 * messages to the user and leaves the file work to SavedResultFiles. Each command body runs as a
 * lambda inside ZxTrap, and its return value is the command's answer to the caller. Nothing is
 * cached here; the result folder is read from Process() at each use, and the caller updates its
 * own list from what is returned.
 */
#include "persistence/SavedResultList.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "persistence/SavedResultFiles.h"
#include "platform/z_Filesystem.h"

#include <QInputDialog>

using z_Translate::TL;

namespace {

const char* const Module = "frmMain";

}  // namespace

std::optional<QString> InputBoxPrompt::AskText(const QString& prompt, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_owner, Process().AppTitle, prompt, QLineEdit::Normal, defaultText, &ok);
    // The flag tells a cancelled box from an empty line confirmed with OK; the text alone is empty
    // in both cases.
    if (!ok)
        return std::nullopt;
    return text;
}

namespace SavedResultList {

QStringList Init_SearchResults()
{
    return ZxTrap("Init_SearchResults", Module, [] { return SavedResultFiles::Names(Process().ResultFolder); });
}

QString FileNameOf(const QString& entry)
{
    return entry + SavedResultFiles::RowFileExtension;
}

bool cmdSucheLoeschen_Click(const QString& entry)
{
    return ZxTrap("cmdSucheLoeschen_Click", Module, [&] {
        // An empty entry would address files named by the extensions alone, so it ends here before
        // any question.
        if (entry.isEmpty())
            return false;
        if (MsgBox::Show(TL(3971, QStringLiteral("Suchergebnis '%1' löschen?"), entry),
                         MsgBox::OkCancel | MsgBox::Question) != MsgBox::Ok)
            return false;
        const QString failure = SavedResultFiles::Delete(Process().ResultFolder, entry);
        if (failure.isEmpty())
            return true;
        MsgBox::Show(TL(4964, QStringLiteral("Das Suchergebnis '%1' konnte nicht gelöscht werden: %2"), entry, failure),
                     MsgBox::Exclamation);
        return false;
    }, entry);
}

std::optional<QString> cmdSucheUmbenennen_Click(const QString& entry, TextPrompt& prompt)
{
    return ZxTrap("cmdSucheUmbenennen_Click", Module, [&]() -> std::optional<QString> {
        if (entry.isEmpty())
            return std::nullopt;
        // A refused name leads to another round, again with the old name as the default text. The
        // loop ends on a rename, a file error, a cancelled box or an empty answer.
        for (;;) {
            const std::optional<QString> answer =
                prompt.AskText(TL(3978, QStringLiteral("Geben Sie bitte den neuen Namen ein:")), entry);
            if (!answer || answer->isEmpty())
                return std::nullopt;
            // Checked before the name becomes part of a path, where a "/" would lead into another
            // folder.
            if (!z_Filesystem::xFileNameOK(*answer)) {
                MsgBox::Show(TL(306, QStringLiteral("Der Dateiname darf keine der folgenden Zeichen enthalten: %1"),
                                QStringLiteral("\\/:*?\"<>|")),
                             MsgBox::Information);
                continue;
            }
            QString failure;
            switch (SavedResultFiles::Rename(Process().ResultFolder, entry, *answer, failure)) {
            case SavedResultFiles::RenameOutcome::Renamed:
                return *answer;
            case SavedResultFiles::RenameOutcome::NameTaken:
                MsgBox::Show(TL(4962, QStringLiteral("Ein Suchergebnis mit dem Namen '%1' ist schon vorhanden."),
                                *answer),
                             MsgBox::Information);
                // Inside the switch, continue applies to the for loop and so asks again.
                continue;
            case SavedResultFiles::RenameOutcome::Failed:
                MsgBox::Show(TL(4963, QStringLiteral("Das Suchergebnis '%1' konnte nicht umbenannt werden: %2"), entry,
                                failure),
                             MsgBox::Exclamation);
                return std::nullopt;
            }
        }
    }, entry);
}

}  // namespace SavedResultList
