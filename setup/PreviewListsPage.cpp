/*
 * Builds a page with four columns of file extensions, each a check list tied to one preview kind,
 * and keeps ticks from competing between the lists. The constructor reads everything from the
 * Columns table and wires each list and button to a shared handler. A tick by the user passes
 * through eventFilter, which raises PreviewListUserAction, then itemCheck, then
 * DateiEndungenPruefen, which clears the same extension elsewhere. Changes made by code leave that
 * flag alone, so each routine settles the ticks by itself. loadSetup and storeSetup copy the lists
 * from and to the settings, ticked or not.
 */
#include "setup/PreviewListsPage.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "preview/PreviewExtensions.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";

// One column of the page: its label, list and buttons (no button: name nullptr).
struct ListColumn {
    // The key that joins a table row to its list: list(), kindOf() and ColumnOf() all work through
    // it, and it also numbers the column's label.
    PreviewKind Kind;
    const char* List;
    int32_t LabelText;
    const char* LabelGerman;
    // Also the stem of the handler name that addEntry builds, so it must be set for each column
    // whose list is handed to addEntry.
    const char* AddButton;
    int32_t AddText;
    int32_t AddTip;
    int32_t PromptText;
    int32_t TitleText;
    const char* RemoveButton;
    int32_t RemoveText;
    int32_t RemoveTip;
};

// Left to right as the page shows them.
constexpr std::array<ListColumn, 4> Columns{{
    {PreviewText, "lstTextansicht", 3569, "WordPad:", "cmdTXTendungHinzufügen", 3566, 3567, 3632, 3633,
     "cmdTXTendungLöschen", 3564, 3565},
    {PreviewBrowser, "lstBrowseransicht", 3568, "Internet Explorer:", "cmdBrowserendungHinzufügen", 3560, 3561,
     3611, 3612, "cmdBrowserendungLöschen", 3922, 3923},
    {PreviewMedia, "lstWMP", 3924, "Media Player:", "cmdWMPendungenHinzufuegen", 3920, 3921, 3611, 3612,
     "cmdWMPendungenLoeschen", 3918, 3919},
    {PreviewPicture, "lstPics", 3962, "Grafik:", nullptr, 0, 0, 0, 0, nullptr, 0, 0},
}};

// Takes the first column when no row has the kind, so PreviewNone yields the text column and the
// returned reference is valid in every case.
const ListColumn& ColumnOf(PreviewKind kind)
{
    for (const ListColumn& column : Columns)
        if (column.Kind == kind)
            return column;
    return Columns[0];
}

void AppendEntry(QListWidget* list, const QString& text, bool checked)
{
    // Constructing the item with the list as parent appends it at once and gives the list
    // ownership. The two calls below therefore already emit itemChanged, and itemCheck runs for
    // them.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Only the item's text is lowered here; the caller must pass the other side in lower case. An
// entry "JPG" matches "jpg", but an argument "JPG" would match nothing.
bool SameExtension(const QListWidgetItem* item, const QString& lowerExtension)
{
    return item->text().toLower() == lowerExtension;
}

// Unticked entries are kept too, in row order, so an extension the user switched off is still
// listed after the next load.
std::vector<FilterListEntry> Entries(const QListWidget* list)
{
    std::vector<FilterListEntry> entries;
    for (int row = 0; row < list->count(); ++row)
        entries.push_back({list->item(row)->text(), list->item(row)->checkState() == Qt::Checked});
    return entries;
}

void SetEntries(QListWidget* list, const std::vector<FilterListEntry>& entries)
{
    // clear() deletes the old items, so no item pointer taken earlier may be used after this.
    list->clear();
    for (const FilterListEntry& entry : entries)
        AppendEntry(list, entry.Text, entry.Checked);
}

}  // namespace

PreviewListsPage::PreviewListsPage(QWidget* parent) : OptionPageWidget(PagePreviewLists, parent)
{
    auto* heading = Label(QStringLiteral("Label"), 20, 3961,
                          QStringLiteral("Legen Sie fest mit welchem Plugin eine Datei in der Vorschau angezeigt "
                                         "werden soll"));
    heading->setWordWrap(true);
    content()->addWidget(heading);
    // Rows: labels, lists, add buttons, delete buttons (the picture column: the reset of all four).
    auto* columns = new QGridLayout;
    columns->setRowStretch(1, 1);
    // Three columns with two buttons each plus the one reset button make 7. They are filled in
    // table order, and the assignments after the loop rely on it.
    std::array<QPushButton*, 7> buttons{};
    size_t button = 0;
    int at = 0;
    for (const ListColumn& column : Columns) {
        columns->addWidget(Label(QStringLiteral("lblDateivorschau"), column.Kind, column.LabelText,
                                 QString::fromUtf8(column.LabelGerman)),
                           0, at);
        auto* list = new QListWidget;
        // List names are plain ASCII, while some button names contain umlauts and so go through
        // fromUtf8.
        list->setObjectName(QString::fromLatin1(column.List));
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("xxxxxxxxxxxx")));
        // Qt delivers key events to the list itself but mouse events to its viewport, so the
        // filter has to sit on both to notice either kind of input.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        // The list is captured by value because the signal carries only the item, and itemCheck
        // must know which list to leave alone.
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) { itemCheck(list, item); });
        columns->addWidget(list, 1, at);
        if (column.AddButton) {
            QPushButton* add = Button(QString::fromUtf8(column.AddButton), column.AddText, QStringLiteral("Hinzufügen"),
                                      column.AddTip, QStringLiteral("Dateiendung hinzufügen"));
            QPushButton* remove = Button(QString::fromUtf8(column.RemoveButton), column.RemoveText,
                                         QStringLiteral("Löschen"), column.RemoveTip,
                                         QStringLiteral("Dateiendung löschen"));
            connect(add, &QPushButton::clicked, this, [this, list] { addEntry(list); });
            connect(remove, &QPushButton::clicked, this, [this, list] { removeEntry(list); });
            columns->addWidget(add, 2, at);
            columns->addWidget(remove, 3, at);
            buttons[button++] = add;
            buttons[button++] = remove;
        } else {
            QPushButton* reset = Button(QStringLiteral("cmdDateivorschauStandard"), 3916, QStringLiteral("Standard"),
                                        3917, QStringLiteral("Alle Listen auf Standardwerte zurücksetzen"));
            connect(reset, &QPushButton::clicked, this, &PreviewListsPage::cmdDateivorschauStandard_Click);
            columns->addWidget(reset, 3, at);
            buttons[button++] = reset;
        }
        columns->setColumnStretch(at++, 1);
        // The last branch takes whatever kind is left, so a further table row would overwrite
        // lstPics unless it gets a branch of its own.
        if (column.Kind == PreviewText)
            lstTextansicht = list;
        else if (column.Kind == PreviewBrowser)
            lstBrowseransicht = list;
        else if (column.Kind == PreviewMedia)
            lstWMP = list;
        else
            lstPics = list;
    }
    content()->addLayout(columns, 1);
    fillHeight();
    // The indexes follow the order of Columns: text 0 and 1, browser 2 and 3, media 4 and 5, reset
    // 6. Reordering the table would bind these members to the wrong buttons.
    cmdTXTendungHinzufügen = buttons[0];
    cmdTXTendungLöschen = buttons[1];
    cmdBrowserendungHinzufügen = buttons[2];
    cmdBrowserendungLöschen = buttons[3];
    cmdWMPendungenHinzufuegen = buttons[4];
    cmdWMPendungenLoeschen = buttons[5];
    cmdDateivorschauStandard = buttons[6];
    // The scans dereference these pointers without a check, so the array must be complete before
    // an extension is added or a box is ticked.
    m_lists = {lstTextansicht, lstBrowseransicht, lstWMP, lstPics};
}

QListWidget* PreviewListsPage::list(PreviewKind kind) const
{
    switch (kind) {
    case PreviewText:
        return lstTextansicht;
    case PreviewBrowser:
        return lstBrowseransicht;
    case PreviewMedia:
        return lstWMP;
    case PreviewPicture:
        return lstPics;
    case PreviewNone:
        break;
    }
    return nullptr;
}

// The parameter hides the method of the same name, hence the explicit this->. A list that is not
// one of the four, or a null pointer, gives PreviewNone.
PreviewKind PreviewListsPage::kindOf(const QListWidget* list) const
{
    for (const ListColumn& column : Columns)
        if (this->list(column.Kind) == list)
            return column.Kind;
    return PreviewNone;
}

// PreviewNone has no list and gives an empty result. The texts come back as they stand in the
// list, with their case unchanged.
QStringList PreviewListsPage::checkedEntries(PreviewKind kind) const
{
    QStringList entries;
    if (const QListWidget* source = list(kind))
        for (int row = 0; row < source->count(); ++row)
            if (source->item(row)->checkState() == Qt::Checked)
                entries << source->item(row)->text();
    return entries;
}

// Settles the ticks in one scan of all lists, then appends if the target had no match. With "txt"
// ticked in the text list and the browser list as target, the text entry is unticked and, if `add`
// is set, "txt" is appended to the browser list. A null target just unticks the extension
// everywhere.
bool PreviewListsPage::TextendungHinzufügen(QString& extension, QListWidget* target, bool add)
{
    bool added = false;
    ZxTrap(
        "TextendungHinzufügen", Module,
        [&] {
            extension = extension.trimmed();
            const QString lower = extension.toLower();
            bool present = false;
            for (QListWidget* list : m_lists) {
                for (int row = 0; row < list->count(); ++row) {
                    QListWidgetItem* item = list->item(row);
                    if (!SameExtension(item, lower))
                        continue;
                    // The scan goes on after a match, so duplicates and differently cased
                    // spellings are all brought into line. This happens even when `add` is false.
                    item->setCheckState(list == target ? Qt::Checked : Qt::Unchecked);
                    present = present || list == target;
                }
            }
            if (present || !add || target == nullptr)
                return;
            AppendEntry(target, extension, true);
            added = true;
        },
        extension);
    return added;
}

void PreviewListsPage::DateiEndungenPruefen(const QString& extension, const QListWidget* list)
{
    ZxTrap(
        "DateiEndungenPruefen", Module,
        [&] {
            const QString lower = extension.toLower();
            for (QListWidget* other : m_lists) {
                // The list where the user just set the tick is left out, otherwise that tick would
                // be cleared again.
                if (other == list)
                    continue;
                for (int row = 0; row < other->count(); ++row) {
                    QListWidgetItem* item = other->item(row);
                    if (!SameExtension(item, lower))
                        continue;
                    // This emits itemChanged while the user flag is still up, but itemCheck
                    // returns for an item that is not checked, so the handler does not call itself
                    // again.
                    item->setCheckState(Qt::Unchecked);
                    other->scrollToItem(item, QAbstractItemView::PositionAtTop);
                    other->setCurrentItem(item);
                }
            }
        },
        extension);
}

// The kind must have a list, as the pointer is used unchecked. The unticked ones are the first in
// the order PreviewDefaultExtensions returns: with `unchecked` 2, rows 0 and 1 are off and row 2
// onwards is on; with 0 all are on.
void PreviewListsPage::fillDefaults(PreviewKind kind, int unchecked)
{
    QListWidget* target = list(kind);
    target->clear();
    const QStringList entries = PreviewDefaultExtensions(kind);
    for (int i = 0; i < entries.size(); ++i)
        AppendEntry(target, entries[i], i >= unchecked);
    target->setCurrentRow(0);
}

void PreviewListsPage::Dateivorschau_TXT()
{
    ZxTrap("Dateivorschau_TXT", Module, [&] { fillDefaults(PreviewText, 0); });
}

void PreviewListsPage::Dateivorschau_IE()
{
    ZxTrap("Dateivorschau_IE", Module, [&] { fillDefaults(PreviewBrowser, 0); });
}

void PreviewListsPage::Dateivorschau_PIC()
{
    // gif and png start unchecked: the browser list holds them checked.
    ZxTrap("Dateivorschau_PIC", Module, [&] { fillDefaults(PreviewPicture, 2); });
}

void PreviewListsPage::Dateivorschau_WMP()
{
    ZxTrap("Dateivorschau_WMP", Module, [&] { fillDefaults(PreviewMedia, 0); });
}

// The other lists are only read. If the refilled list has "png" ticked and another has "PNG"
// ticked, the refilled entry loses its tick and the other keeps it.
void PreviewListsPage::keepOneListRule(const QListWidget* refilled)
{
    for (int row = 0; row < refilled->count(); ++row) {
        QListWidgetItem* item = refilled->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString lower = item->text().toLower();
        for (const QListWidget* other : m_lists) {
            if (other == refilled)
                continue;
            for (int k = 0; k < other->count(); ++k)
                if (other->item(k)->checkState() == Qt::Checked && SameExtension(other->item(k), lower))
                    item->setCheckState(Qt::Unchecked);
        }
    }
}

// Each filler clears its list first, so extensions the user added are dropped from all four. The
// settings keep their old lists until storeSetup runs.
void PreviewListsPage::cmdDateivorschauStandard_Click()
{
    ZxTrap("cmdDateivorschauStandard_Click", Module, [&] {
        Dateivorschau_IE();
        Dateivorschau_TXT();
        Dateivorschau_WMP();
        Dateivorschau_PIC();
    });
}

// The target must belong to a column with buttons, because the handler name is built from
// AddButton and a std::string cannot be made from a null pointer. The constructor connects only
// such columns.
void PreviewListsPage::addEntry(QListWidget* target)
{
    const ListColumn& column = ColumnOf(kindOf(target));
    const std::string handler = std::string(column.AddButton) + "_Click";
    ZxTrap(handler.c_str(), Module, [&] {
        const std::optional<QString> answer =
            Prompts().Input(this, z_Translate::TL(column.TitleText, "Dateiendung hinzufügen"),
                            z_Translate::TL(column.PromptText, "Hinweis: Dateiendung ohne Punkt eingeben."), QString());
        // A cancelled prompt gives no value. Blank text is stopped here because
        // TextendungHinzufügen has no check for it and would append an empty entry.
        if (!answer || answer->trimmed().isEmpty())
            return;
        // A copy is needed because the call below trims its argument in place and the answer is
        // const.
        QString extension = *answer;
        TextendungHinzufügen(extension, target, true);
    });
}

void PreviewListsPage::removeEntry(QListWidget* target)
{
    const ListColumn& column = ColumnOf(kindOf(target));
    const std::string handler = std::string(column.RemoveButton) + "_Click";
    ZxTrap(handler.c_str(), Module, [&] {
        // The row is -1 when nothing is current, and a current item need not be selected, so both
        // are checked before deleting. takeItem hands ownership to the caller, which is why the
        // item is deleted explicitly.
        const int row = target->currentRow();
        if (row >= 0 && target->item(row)->isSelected())
            delete target->takeItem(row);
    });
}

// Removing a tick needs no follow-up, since an extension may be unticked in all lists.
void PreviewListsPage::itemCheck(QListWidget* list, QListWidgetItem* item)
{
    // Only the user's checks keep the rule here; the program's own changes keep it themselves.
    if (!PreviewListUserAction || item->checkState() != Qt::Checked)
        return;
    DateiEndungenPruefen(item->text(), list);
}

bool PreviewListsPage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The filter sees the event before the list does, so the flag is already up when the space
        // key toggles a box during the press itself.
        PreviewListUserAction = true;
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // A check box toggles while the list handles the release itself: the flag falls after it.
        QMetaObject::invokeMethod(this, [this] { PreviewListUserAction = false; }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The event is passed on to the base class and not swallowed here, so the lists still react to
    // keys and mouse as usual.
    return OptionPageWidget::eventFilter(watched, event);
}

// The stored ticks are taken as they are, with no comparison between the lists. The itemChanged
// signals sent meanwhile have no effect as long as the user flag is down.
void PreviewListsPage::loadSetup(const SetupSettings& setup)
{
    SetEntries(lstTextansicht, setup.PreviewText);
    SetEntries(lstBrowseransicht, setup.PreviewBrowser);
    SetEntries(lstWMP, setup.PreviewMedia);
    SetEntries(lstPics, setup.PreviewPictures);
}

void PreviewListsPage::storeSetup(SetupSettings& setup) const
{
    setup.PreviewText = Entries(lstTextansicht);
    setup.PreviewBrowser = Entries(lstBrowseransicht);
    setup.PreviewMedia = Entries(lstWMP);
    setup.PreviewPictures = Entries(lstPics);
}
