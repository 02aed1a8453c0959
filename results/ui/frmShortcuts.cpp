#include "results/ui/frmShortcuts.h"

#include "commands/ResultShortcuts.h"
#include "commands/ShortcutKeys.h"
#include "core/IniFile.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_HtmlHelp.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "persistence/MainWindowPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmShortcuts";
constexpr int IdsRole = Qt::UserRole;
const QColor ShadedRow(235, 249, 249);
const QString FormSection = QStringLiteral("Form");

// The commands by caption (compared case-blind) in the order they were met, with their id lists.
class CommandList {
public:
    struct Entry {
        QString Caption;
        QString Ids;
        bool Shaded;
    };

    // Adds the id to the caption's entry, or a new entry; an id the list holds as text is not added
    // again (so "2," counts as present in "202,").
    void add(const QString& caption, int id, bool shaded)
    {
        const QString idText = QString::number(id) + u',';
        const QString key = caption.toCaseFolded();
        if (const auto found = m_index.constFind(key); found != m_index.constEnd()) {
            QString& ids = m_entries[*found].Ids;
            if (!ids.contains(idText))
                ids += idText;
            return;
        }
        if (caption.endsWith(u':'))
            return;
        m_index.insert(key, m_entries.size());
        m_entries.push_back({caption, idText, shaded});
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_index;
};

void addControl(CommandList& list, const CommandControl& control, bool shaded, bool skipOptions)
{
    const QString text = control.caption().isEmpty() ? control.descriptionText() : control.caption();
    if (text.isEmpty() || (skipOptions && text == QLatin1String("Toolbar Options")))
        return;
    list.add(text, control.id(), shaded);
}

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

}  // namespace

frmShortcuts::frmShortcuts(const CommandBars& cbrMain, QWidget* parent) : QDialog(parent), tvwPV(new QTreeWidget)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setWindowTitle(TL(4105, "Tastaturkürzel"));
    tvwPV->setObjectName(QStringLiteral("tvwPV"));
    tvwPV->setColumnCount(2);
    tvwPV->setHeaderLabels({TL(4105, "Tastaturkürzel"), TL(4106, "Menüpunkt/Schaltfläche")});
    tvwPV->setRootIsDecorated(false);
    tvwPV->setUniformRowHeights(true);
    tvwPV->header()->setSectionsClickable(true);
    tvwPV->installEventFilter(this);
    connect(tvwPV->header(), &QHeaderView::sectionClicked, this, &frmShortcuts::tvwPV_GridColumnTitleClick);

    auto* buttons = new QHBoxLayout;
    const std::array<QString, 3> captions{TL(4118, "&OK"), TL(4119, "&Abbrechen"), TL(4117, "&Hilfe")};
    for (int i = 0; i < 3; ++i) {
        cmdMain[i] = new QPushButton(captions[i]);
        cmdMain[i]->setAutoDefault(false);
        buttons->addWidget(cmdMain[i]);
        connect(cmdMain[i], &QPushButton::clicked, this, [this, i] { cmdMain_Click(i); });
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvwPV, 1);
    layout->addLayout(buttons);

    Init_Menulist(cbrMain);
    placeWindow();
}

QString frmShortcuts::RowIds(const QTreeWidgetItem& row)
{
    return row.data(0, IdsRole).toString();
}

void frmShortcuts::Init_Menulist(const CommandBars& cbrMain)
{
    ZxTrap("Init_Menulist", Module, [&] {
        CommandList list;
        bool shaded = false;
        for (const CommandBar* bar : cbrMain.bars()) {
            shaded = !shaded;
            for (const CommandControl* control : bar->controls()) {
                if (control->type() != CommandControlType::Popup) {
                    addControl(list, *control, shaded, true);
                    continue;
                }
                shaded = !shaded;
                if (!control->commandBar())
                    continue;
                // The popup's own items only; its submenus (the source folders) are not listed.
                for (const CommandControl* item : control->commandBar()->controls())
                    if (item->type() == CommandControlType::Button && !item->caption().isEmpty())
                        list.add(item->caption(), item->id(), shaded);
            }
        }
        for (const CommandBar* menu : cbrMain.contextMenus()) {
            for (const CommandControl* control : menu->controls())
                if (!control->caption().isEmpty())
                    addControl(list, *control, shaded, false);
            shaded = !shaded;
        }
        tvwPV->clear();
        for (const CommandList::Entry& entry : list.entries()) {
            auto* row = new QTreeWidgetItem(tvwPV);
            row->setText(1, QString(entry.Caption).remove(QRegularExpression(QStringLiteral("&(?!&)"))));
            row->setData(0, IdsRole, entry.Ids);
            if (entry.Shaded)
                for (int column = 0; column < 2; ++column)
                    row->setBackground(column, ShadedRow);
        }
        LoadKeys();
        tvwPV->resizeColumnToContents(0);
        tvwPV->resizeColumnToContents(1);
    });
}

void frmShortcuts::LoadKeys()
{
    ZxTrap("LoadKeys", Module, [&] {
        const std::optional<IniFile> settings = IniFile::Load(Process().SettingsFilePath);
        if (!settings)
            return;
        for (const ShortcutPair& pair : ResultShortcuts::ReadPairs(*settings)) {
            for (int i = 0; i < tvwPV->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = tvwPV->topLevelItem(i);
                if (RowIds(*row) == pair.Ids) {
                    row->setText(0, pair.Key);
                    break;
                }
            }
        }
    });
}

bool frmShortcuts::SaveChanges()
{
    return ZxTrap("SaveChanges", Module, [&] {
        std::vector<ShortcutPair> pairs;
        for (int i = 0; i < tvwPV->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tvwPV->topLevelItem(i);
            if (!row->text(0).isEmpty())
                pairs.push_back({RowIds(*row), row->text(0)});
        }
        return ResultShortcuts::SavePairs(pairs);
    });
}

bool frmShortcuts::tvwPV_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return ZxTrap("tvwPV_KeyDown", Module, [&] {
        QTreeWidgetItem* row = tvwPV->currentItem();
        if (!row && !tvwPV->selectedItems().isEmpty())
            row = tvwPV->selectedItems().front();
        if (!row)
            return false;
        const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (key == Qt::Key_Delete && held == Qt::ControlModifier) {
            for (int i = 0; i < tvwPV->topLevelItemCount(); ++i)
                tvwPV->topLevelItem(i)->setText(0, QString());
            return true;
        }
        if (key == Qt::Key_Delete && !row->text(0).isEmpty()) {
            row->setText(0, QString());
            return true;
        }
        const QString text = ShortcutKeys::ShortcutKeyText(key, modifiers);
        if (text.isEmpty())
            return false;
        for (int i = 0; i < tvwPV->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = tvwPV->topLevelItem(i);
            if (other->text(0) != text)
                continue;
            if (other != row)
                QMessageBox::warning(this, windowTitle(),
                                     TL(4108, "Tastaturkürzel '%1' wird schon verwendet!").arg(text));
            return true;
        }
        row->setText(0, text);
        return true;
    });
}

void frmShortcuts::tvwPV_GridColumnTitleClick(int column)
{
    ZxTrap("tvwPV_GridColumnTitleClick", Module, [&] {
        if (tvwPV->topLevelItemCount() == 0)
            return;
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        tvwPV->sortItems(column, m_sortOrder);
        tvwPV->scrollToTop();
    });
}

void frmShortcuts::cmdMain_Click(int index)
{
    ZxTrap("cmdMain_Click", Module, [&] {
        switch (index) {
        case 0:
            SaveChanges();
            accept();
            break;
        case 1:
            reject();
            break;
        default:
            z_HtmlHelp::ZeigeHelpTopic(QStringLiteral("shortcuts.htm"));
        }
    });
}

bool frmShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvwPV && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Claiming the override lets the grid have the buttons' mnemonic keys too.
        const bool bindable = !ShortcutKeys::ShortcutKeyText(key->key(), key->modifiers()).isEmpty() ||
                              key->key() == Qt::Key_Delete;
        if (event->type() == QEvent::ShortcutOverride) {
            if (bindable)
                event->accept();
            return false;
        }
        if (bindable && tvwPV_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmShortcuts::placeWindow()
{
    const double tpp = MainWindowPlacement::TwipsPerPixel();
    auto stored = [](const char* key, int32_t defaultValue) {
        return StoredValue::wholeNumber(modMain::GetSettings(FormSection, QString::fromLatin1(key), QString()),
                                        defaultValue);
    };
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = std::max(minimumSizeHint().width(), rounded(stored("WidthSC", 8000) / tpp));
    const int height = std::max(minimumSizeHint().height(), rounded(stored("HeightSC", 7000) / tpp));
    QPoint topLeft(rounded(stored("LeftSC", rounded((screen.width() - width) / 2.0 * tpp)) / tpp),
                   rounded(stored("TopSC", rounded((screen.height() - height) / 2.0 * tpp)) / tpp));
    if (!QGuiApplication::screenAt(topLeft))
        topLeft = QPoint(0, 0);
    resize(width, height);
    move(topLeft);
}

void frmShortcuts::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_Activated)
        return;
    m_Activated = true;
    // A window closed while minimised comes back normal.
    if (StoredValue::wholeNumber(modMain::GetSettings(FormSection, QStringLiteral("WindowStateSC"), QStringLiteral("0")), 0) == 2)
        setWindowState(Qt::WindowMaximized);
}

void frmShortcuts::done(int result)
{
    FensterpositionSpeichern();
    QDialog::done(result);
}

void frmShortcuts::FensterpositionSpeichern()
{
    ZxTrap("FensterpositionSpeichern", Module, [&] {
        const double tpp = MainWindowPlacement::TwipsPerPixel();
        const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
        const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
        IniFile::Update(Process().SettingsFilePath, [&](IniFile& file) {
            file.SetValue(FormSection, QStringLiteral("WindowStateSC"), QString::number(state));
            file.SetValue(FormSection, QStringLiteral("LeftSC"), QString::number(rounded(normal.left() * tpp)));
            file.SetValue(FormSection, QStringLiteral("TopSC"), QString::number(rounded(normal.top() * tpp)));
            file.SetValue(FormSection, QStringLiteral("WidthSC"), QString::number(rounded(normal.width() * tpp)));
            file.SetValue(FormSection, QStringLiteral("HeightSC"), QString::number(rounded(normal.height() * tpp)));
            return true;
        });
    });
}
