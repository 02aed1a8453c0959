/*
 * Builds a filter page from a table of control names and texts, so that filter pages differ only
 * by their table and by what a derived class adds. The list widget itself holds the filter:
 * buttons, the Delete key and loading change its rows, and pageSetup reads them back, so no second
 * copy has to be kept in step. Typed texts go through addFilter, which trims them and refuses
 * duplicates, while loading goes straight to appendEntry. The handlers here run inside ZxTrap
 * under a name made from the control and the event.
 */
#include "setup/FilterListPage.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/MsgBox.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "dialogs/z_Controls.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <string>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";

// Joins control and event to a handler name: "lstFilterOrdner" and "MouseMove" give
// "lstFilterOrdner_MouseMove". Callers pass c_str() of the temporary, which lives until the end of
// the full ZxTrap call, so the pointer must not be stored beyond it.
std::string Handler(const char* control, const char* event)
{
    return std::string(control) + '_' + event;
}

}  // namespace

// The page keeps a reference to texts, not a copy, and the handlers read it long after
// construction. The table must therefore outlive the page, as an object of static storage does.
FilterListPage::FilterListPage(OptionPage page, const FilterPageTexts& texts, QWidget* parent)
    : OptionPageWidget(page, parent), m_texts(texts)
{
    useFrame = AddFrame(content(), QString::fromUtf8(texts.UseFrame), texts.UseText,
                        QString::fromUtf8(texts.UseGerman));
    useFrame->SetShowCheckbox(true);
    QVBoxLayout* inside = FrameLayout(useFrame);
    const QString modeGerman[2] = {QString::fromUtf8(texts.IncludeGerman), QString::fromUtf8(texts.ExcludeGerman)};
    const int32_t modeText[2] = {texts.IncludeText, texts.ExcludeText};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(modeGerman[i]);
        button->setObjectName(QString::fromUtf8(texts.ModeButtons));
        button->setProperty("Index", i);
        // The tag is the text number, a T and a dash for "no tooltip": text 3511 gives "3511T-".
        button->setProperty(z_Translate::TagProperty, QString::number(modeText[i]) + QStringLiteral("T-"));
        modeButtons[size_t(i)] = button;
        inside->addWidget(button);
    }
    // Both buttons have the frame as parent by now, which makes them exclude each other. A derived
    // class cannot have connected to them yet, so it has to bring its own controls in line with
    // this first choice itself.
    modeButtons[0]->setChecked(true);

    list = new QListWidget;
    list->setObjectName(QString::fromUtf8(texts.List));
    // Without tracking, Qt reports mouse moves only while a button is held down, and the entry
    // tooltips would not follow the pointer.
    list->setMouseTracking(true);
    // Two filters are needed: key events reach the list itself, mouse events its viewport.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    inside->addWidget(list, 1);

    const QString addName = QString::fromUtf8(texts.AddButtons);
    const QString removeName = QString::fromUtf8(texts.RemoveButtons);
    addButtons = {Button(addName, texts.AddText, QStringLiteral("Hinzufügen"), texts.AddTip,
                         QStringLiteral("Filter hinzufügen")),
                  Button(addName, 2023, QStringLiteral("Texteingabe"), 827,
                         QStringLiteral("Filter per Texteingabe hinzufügen"))};
    editButton = Button(QString::fromUtf8(texts.EditButton), texts.EditText, QStringLiteral("Bearbeiten"),
                        texts.EditTip, QString::fromUtf8(texts.EditGermanTip));
    removeButtons = {Button(removeName, texts.RemoveText, QStringLiteral("Entfernen"), texts.RemoveTip,
                            QString::fromUtf8(texts.RemoveGermanTip)),
                     Button(removeName, 4048, QStringLiteral("Alle Löschen"), 4049,
                            QStringLiteral("Alle Filter löschen"))};
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {addButtons[0], addButtons[1], editButton, removeButtons[0], removeButtons[1]})
        buttons->addWidget(button);
    // Buttons of one pair share their object name, so the index is what tells them apart.
    addButtons[0]->setProperty("Index", 0);
    addButtons[1]->setProperty("Index", 1);
    removeButtons[0]->setProperty("Index", 0);
    removeButtons[1]->setProperty("Index", 1);
    buttons->addStretch();
    inside->addLayout(buttons);
    // The frame with the list takes the spare height inside the content. This has an effect only
    // together with fillHeight() below, which gives the content the height of the page.
    content()->setStretchFactor(useFrame, 1);

    optionsFrame = AddFrame(content(), QStringLiteral("kxFrame"), texts.OptionsText, QStringLiteral("Optionen"));
    optionsFrame->setProperty("Index", texts.OptionsFrame);
    wildcardsAsText = CheckBox(QStringLiteral("chkOptFilterPlatzhalterVerwenden"), texts.WildcardsText,
                               QStringLiteral("Platzhalter im Filter als Text behandeln"));
    caseSensitive = CheckBox(QStringLiteral("chkOptFilterGrossKleinBeachten"), texts.CaseText,
                             QStringLiteral("Groß- und Kleinschreibung der Filter berücksichtigen"));
    for (QCheckBox* box : {wildcardsAsText, caseSensitive}) {
        box->setProperty("Index", texts.OptionIndex);
        optionsLayout()->addWidget(box);
    }
    fillHeight();

    // The slot is pure virtual here; the click reaches the derived class's override through
    // virtual dispatch.
    connect(addButtons[0], &QPushButton::clicked, this, &FilterListPage::addFromChooser);
    connect(addButtons[1], &QPushButton::clicked, this, &FilterListPage::addTyped);
    connect(editButton, &QPushButton::clicked, this, &FilterListPage::editCurrent);
    connect(removeButtons[0], &QPushButton::clicked, this, &FilterListPage::removeCurrent);
    connect(removeButtons[1], &QPushButton::clicked, this, &FilterListPage::removeAll);
}

QVBoxLayout* FilterListPage::optionsLayout() const
{
    return FrameLayout(optionsFrame);
}

// The early returns leave only the lambda, so added stays false for a blank or duplicate text.
// With "temp" listed, "  Temp " is trimmed to "Temp", matches, brings up the message and returns
// false; the caller's string is "Temp" from then on.
bool FilterListPage::addFilter(QString& filterText)
{
    bool added = false;
    ZxTrap(
        m_texts.AddProcedure, Module,
        [&] {
            filterText = filterText.trimmed();
            // An entry without text would filter by nothing and end the list in the settings file.
            if (filterText.isEmpty())
                return;
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->text().compare(filterText, Qt::CaseInsensitive) == 0) {
                    MsgBox::Show(z_Translate::TL(m_texts.DuplicateText, "Der Filter '%1' ist schon vorhanden!",
                                                 filterText),
                                 MsgBox::Information);
                    return;
                }
            }
            appendEntry(filterText, true);
            added = true;
        },
        filterText);
    return added;
}

void FilterListPage::addTyped()
{
    ZxTrap(Handler(m_texts.AddButtons, "Click").c_str(), Module, [&] {
        const std::optional<QString> answer =
            Prompts().Input(this, z_Translate::TL(m_texts.TypedTitleText, m_texts.TypedTitleGerman),
                            z_Translate::TL(3621, "Bitte geben Sie einen Filtertext ein:"), QString());
        if (!answer || answer->trimmed().isEmpty())
            return;
        // addFilter writes the trimmed form back, so it needs a string it may change.
        QString text = *answer;
        addFilter(text);
    });
}

void FilterListPage::editCurrent()
{
    ZxTrap(Handler(m_texts.EditButton, "Click").c_str(), Module, [&] {
        QListWidgetItem* item = list->currentItem();
        if (!item)
            return;
        // The box starts with the present text; a cancelled or blank answer leaves the entry as it
        // was.
        const std::optional<QString> answer =
            Prompts().Input(this, z_Translate::TL(m_texts.EditTitleText, "Filter bearbeiten"), QString(), item->text());
        // The check mark stays with the entry.
        if (answer && !answer->trimmed().isEmpty())
            item->setText(answer->trimmed());
    });
}

void FilterListPage::removeCurrent()
{
    ZxTrap(Handler(m_texts.RemoveButtons, "Click").c_str(), Module, [&] {
        const int row = list->currentRow();
        if (row < 0)
            return;
        // takeItem hands the item over to the caller, so it has to be deleted here. Qt may then
        // make a neighbouring row current, which the next step undoes.
        delete list->takeItem(row);
        // As after any removal, no entry is highlighted: a second Delete removes nothing.
        list->setCurrentRow(-1);
        list->setFocus();
    });
}

void FilterListPage::removeAll()
{
    ZxTrap(Handler(m_texts.RemoveButtons, "Click").c_str(), Module, [&] {
        // A current row is required: with no entry highlighted, as after removeCurrent, the click
        // leaves the list alone.
        if (list->currentRow() >= 0)
            list->clear();
    });
}

void FilterListPage::appendEntry(const QString& text, bool checked)
{
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item shows a check box only once it has a check state, so one is set for unchecked
    // entries too.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

FilterPageSetup FilterListPage::pageSetup() const
{
    FilterPageSetup setup;
    setup.Use = useFrame->Value() != 0;
    // Entries are stored in row order, unchecked ones included, so loading restores the same list.
    for (int row = 0; row < list->count(); ++row)
        setup.Entries.push_back({list->item(row)->text(), list->item(row)->checkState() == Qt::Checked});
    setup.IncludeMode = modeButtons[0]->isChecked();
    setup.WildcardsAsText = wildcardsAsText->isChecked();
    setup.CaseSensitive = caseSensitive->isChecked();
    return setup;
}

void FilterListPage::loadPageSetup(const FilterPageSetup& setup)
{
    // Loading replaces the list; without this, a second load would append the entries again.
    list->clear();
    useFrame->SetValue(setup.Use ? 1 : 0);
    for (const FilterListEntry& entry : setup.Entries)
        appendEntry(entry.Text, entry.Checked);
    // Checking one button unchecks the other: IncludeMode false picks index 1, exclude. Qt emits
    // toggled only when the state really changes, so loading the mode already shown runs no
    // handler.
    modeButtons[setup.IncludeMode ? 0 : 1]->setChecked(true);
    wildcardsAsText->setChecked(setup.WildcardsAsText);
    caseSensitive->setChecked(setup.CaseSensitive);
}

// Delete acts on release, so holding the key down removes one entry at most. Both events are still
// passed on to the base class, so the list goes on handling them itself.
bool FilterListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        removeCurrent();
    else if (watched == list->viewport() && event->type() == QEvent::MouseMove)
        ZxTrap(Handler(m_texts.List, "MouseMove").c_str(), Module, [&] {
            z_Controls::ListboxShowToolTipText(list, static_cast<QMouseEvent*>(event)->position().toPoint());
        });
    return OptionPageWidget::eventFilter(watched, event);
}
