#pragma once

#include "setup/OptionPageWidget.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What tells the two filter pages apart: their control names and their texts.
struct FilterPageTexts {
    const char* UseFrame;       // the frame whose caption check box switches the filter on
    int32_t UseText;
    const char* UseGerman;
    const char* ModeButtons;    // (0) include, (1) exclude
    int32_t IncludeText;
    const char* IncludeGerman;
    int32_t ExcludeText;
    const char* ExcludeGerman;
    const char* List;
    const char* AddButtons;     // (0) from the chooser, (1) typed
    int32_t AddText;
    int32_t AddTip;
    const char* EditButton;
    int32_t EditText;
    int32_t EditTip;
    const char* EditGermanTip;
    const char* RemoveButtons;  // (0) the highlighted entry, (1) all
    int32_t RemoveText;
    int32_t RemoveTip;
    const char* RemoveGermanTip;
    int32_t OptionsFrame;       // the index of the options frame kxFrame(i)
    int32_t OptionsText;
    int32_t OptionIndex;        // the index of the page's option check boxes
    int32_t WildcardsText;
    int32_t CaseText;
    int32_t DuplicateText;      // "Der Filter '%1' ist schon vorhanden!"
    int32_t TypedTitleText;     // the title of the typed-entry box
    const char* TypedTitleGerman;
    int32_t EditTitleText;      // the title of the edit box
    const char* AddProcedure;   // the name the adding procedure reports its errors under
};

// A filter page (files or folders): a frame with a caption check box holding the include/exclude
// choice, the check list of filter texts and its buttons, and below it the options frame. The list
// is the filter the search reads; its entries are added trimmed and once (letter case ignored).
class FilterListPage : public OptionPageWidget {
    Q_OBJECT
public:
    // Adds a checked entry (FilterHinzufügen): filterText becomes its trimmed form; an entry already
    // listed in any letter case is refused with a message. An empty text adds nothing. True when added.
    bool addFilter(QString& filterText);
    // The buttons' and keys' handlers.
    void addTyped();
    void editCurrent();
    void removeCurrent();
    void removeAll();
    virtual void addFromChooser() = 0;
    // Appends an entry as it is, with no test (the first-run defaults).
    void appendEntry(const QString& text, bool checked);

    kxFrame* useFrame;
    std::array<QRadioButton*, 2> modeButtons{};
    QListWidget* list;
    std::array<QPushButton*, 2> addButtons{};
    QPushButton* editButton;
    std::array<QPushButton*, 2> removeButtons{};
    kxFrame* optionsFrame;
    QCheckBox* wildcardsAsText;
    QCheckBox* caseSensitive;

protected:
    FilterListPage(OptionPage page, const FilterPageTexts& texts, QWidget* parent);

    // The page's options frame, for its own third option.
    QVBoxLayout* optionsLayout() const;
    // The list, the use check and the options as the settings keep them; loading sets them in the
    // settings file's order (use, entries, mode, wildcards, case), each change handler running.
    FilterPageSetup pageSetup() const;
    void loadPageSetup(const FilterPageSetup& setup);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const FilterPageTexts& m_texts;
};
