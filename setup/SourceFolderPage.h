#pragma once

#include "setup/OptionPageWidget.h"
#include "setup/SourceFolderModel.h"

#include <QList>
#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class QUrl;

// Page 0 of the main window: the source folders: the folder grid lvwOrdner, its buttons, its two
// popup menus and the page's options.
class SourceFolderPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SourceFolderPage(QWidget* parent = nullptr);

    void Init_Listview_Ordner();
    void Ordner_LaufwerkeEinlesen();
    void Ordner_SpecialFoldersAdden();
    // Adds a folder row, or updates the row of the same folder; true when a row was added.
    bool Ordner_Add(const QString& path, bool subfolders, const QString& itemData, bool checked);
    void Ordner_SortList();
    void Ordner_ResizeColumn();
    void Init_FolderOption();
    void cmdErsetzen_Click(bool replace);

    void cmdVerzHinzufügen_Click();
    void cmdTexteingabe_Click();
    void cmdOeffnen_Click();
    void cmdVerzEntfernen_Click();
    void cmdAlleOrdnerEntfernen_Click();
    void mnOrdnerEntfernenAlle_Click();
    void mnOrdnerDeselectAll_Click();
    void mnOrdnerClipboard_Click();
    void mnOrdnerFilterOrdner_Click();
    // Dropped items: the folders among them are added, files are ignored.
    void lvwOrdner_OLEDragDrop(const QList<QUrl>& urls);
    // Turns a row's check over (Space, or the check box), then Init_FolderOption.
    void toggleIncluded(int row);
    void uncheckAll();

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    SourceFolderModel& model() { return *m_model; }
    const SourceFolderModel& model() const { return *m_model; }
    // The first highlighted row in grid order, -1 for none.
    int firstHighlightedRow() const;
    void highlightRow(int row);
    // The mount points of the drive rows: they count as existing.
    QStringList mountPoints() const;
    QMenu* specialFolderMenu() const { return mnOrdnerSystem; }

    QLabel* lblOrdner;
    QTreeView* lvwOrdner;
    QPushButton* cmdVerzHinzufügen;
    QPushButton* cmdTexteingabe;
    QPushButton* cmdErsetzen;
    QPushButton* cmdBearbeiten;
    QPushButton* cmdOeffnen;
    QPushButton* cmdVerzEntfernen;
    QPushButton* cmdAlleOrdnerEntfernen;
    QCheckBox* chkNTFSAbzweigungspunkte;
    QCheckBox* chkKeineDuplikateImGleichenQuellordnerSuchen;
    QMenu* kxOrdner;
    QMenu* kxOrdnerAlle;
    QMenu* mnOrdnerSystem;

signals:
    // "Neuen Ordnerfilter hinzufügen": the folder filter page picks filters starting at this folder.
    void folderFilterRequested(const QString& startFolder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void lvwOrdner_CellClick(const QModelIndex& index);
    void lvwOrdner_ContextMenu(const QPoint& position);
    void lvwOrdner_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The row of the same folder, -1 for none.
    int rowOfFolder(const QString& path) const;
    void removeRowsWhere(const std::function<bool(const SourceFolderGridRow&)>& condition);

    SourceFolderModel* m_model;
    QAction* mnOrdnerErsetzen;
    QAction* mnOrdnerBearbeiten;
    QAction* mnOrdnerEntfernen;
    QAction* mnTrenner2;
    QAction* mnTrenner4;
    QAction* mnOrdnerSystemItem;
};
