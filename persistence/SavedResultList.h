#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Asks the user for a line of text; nullopt when cancelled. The main window shows an input box;
// tests answer at once.
class TextPrompt {
public:
    virtual ~TextPrompt() = default;
    virtual std::optional<QString> AskText(const QString& prompt, const QString& defaultText) = 0;
};

// The input box of the program: a modal QInputDialog under the application title.
class InputBoxPrompt : public TextPrompt {
public:
    explicit InputBoxPrompt(QWidget* owner) : m_owner(owner) {}
    std::optional<QString> AskText(const QString& prompt, const QString& defaultText) override;

private:
    QWidget* m_owner;
};

// The main window's page of saved results (the window forwards its procedures of the same names and
// keeps lstSuchergebnisse): the list and the delete and rename commands, in the result folder.
namespace SavedResultList {

// The entries of lstSuchergebnisse: the saved results whose two files both exist.
QStringList Init_SearchResults();
// The file Load_SearchResult opens for a listed entry.
QString FileNameOf(const QString& entry);
// Asks, then deletes the entry's pair; true when the entry is to leave the list. A pair that cannot
// be deleted is named in a message and stays listed.
bool cmdSucheLoeschen_Click(const QString& entry);
// Asks for a new name until it is valid and free, or the user gives none; renames the pair. The new
// entry text, nullopt when nothing changed.
std::optional<QString> cmdSucheUmbenennen_Click(const QString& entry, TextPrompt& prompt);

}  // namespace SavedResultList
