#pragma once

#include "core/PreviewKind.h"
#include "setup/OptionPageWidget.h"

#include <QStringList>
#include <array>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Page 5 of the main window: the four check lists of file extensions that choose a file's view in
// the result window's preview. An extension is checked in one list at most; the user's own checks
// keep that rule here, the result window's additions through TextendungHinzufügen.
class PreviewListsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit PreviewListsPage(QWidget* parent = nullptr);

    QListWidget* lstTextansicht;
    QListWidget* lstBrowseransicht;
    QListWidget* lstWMP;
    QListWidget* lstPics;
    QPushButton* cmdTXTendungHinzufügen;
    QPushButton* cmdTXTendungLöschen;
    QPushButton* cmdBrowserendungHinzufügen;
    QPushButton* cmdBrowserendungLöschen;
    QPushButton* cmdWMPendungenHinzufuegen;
    QPushButton* cmdWMPendungenLoeschen;
    QPushButton* cmdDateivorschauStandard;
    // A key or mouse button is down on one of the lists: a check change is the user's.
    bool PreviewListUserAction = false;

    // The list of a preview kind (nullptr for PreviewNone), and the kind of a list.
    QListWidget* list(PreviewKind kind) const;
    PreviewKind kindOf(const QListWidget* list) const;
    QStringList checkedEntries(PreviewKind kind) const;

    // The extension (trimmed in place) checked in the target list and unchecked in the others;
    // appended to the target, checked, when missing there and `add` is set. True when appended.
    bool TextendungHinzufügen(QString& extension, QListWidget* target, bool add);
    // Unchecks the extension in every list but `list`; each list shows the entry it unchecked.
    void DateiEndungenPruefen(const QString& extension, const QListWidget* list);
    // The default fillers of the lists.
    void Dateivorschau_TXT();
    void Dateivorschau_IE();
    void Dateivorschau_PIC();
    void Dateivorschau_WMP();
    // Within `refilled`, unchecks every checked entry that another list holds checked: a refilled
    // list gives way to the lists the user set up.
    void keepOneListRule(const QListWidget* refilled);

    void cmdDateivorschauStandard_Click();
    // The add and delete buttons of one list.
    void addEntry(QListWidget* target);
    void removeEntry(QListWidget* target);

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties the list and fills it with its defaults, checked but for the first `unchecked`.
    void fillDefaults(PreviewKind kind, int unchecked);
    void itemCheck(QListWidget* list, QListWidgetItem* item);

    // In the order every scan of the lists takes: text, browser, media, picture.
    std::array<QListWidget*, 4> m_lists{};
};
