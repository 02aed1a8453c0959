#pragma once

#include <QDialog>
#include <QString>
#include <array>

class CommandBars;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The shortcut editor: every command of the result window once per caption with its key. The user
// presses a key on a row to give it that key, Del clears it, Ctrl+Del clears all; OK rewrites
// section "Shortcuts". Shown modally; the window's placement is kept in section "Form".
class frmShortcuts : public QDialog {
    Q_OBJECT
public:
    explicit frmShortcuts(const CommandBars& cbrMain, QWidget* parent = nullptr);

    QTreeWidget* tvwPV;
    std::array<QPushButton*, 3> cmdMain{};

    // The id list of a row ("207,23,") and its key text.
    static QString RowIds(const QTreeWidgetItem& row);
    void Init_Menulist(const CommandBars& cbrMain);
    void LoadKeys();
    bool SaveChanges();
    // True when the key was taken (the grid does not handle it further).
    bool tvwPV_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void tvwPV_GridColumnTitleClick(int column);
    void cmdMain_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FensterpositionSpeichern();
    void placeWindow();

    bool m_Activated = false;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
