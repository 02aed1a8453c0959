#pragma once

#include "core/PreviewKind.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What the core needs of the main window. The window registers its hooks when it loads and
// unregisters them when it unloads.
class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    // The values (0, 1 or 2) of the eight search-criteria check boxes, index 0 upward.
    virtual std::vector<int32_t> criteriaValues() const = 0;
    // The paths of the checked rows of the source-folder grid, in row order.
    virtual QStringList checkedSourceFolders() const = 0;
    // The window's title base: product word, version and edition markers.
    virtual QString appTitleText() const = 0;
    // FilterHinzufügen and FilterHinzufügenOrdner: a checked file or folder filter, unless the list
    // already holds it in any letter case (a message says so); the trimmed text is written back.
    // They work while the main window is hidden.
    virtual void FilterHinzufügen(QString& filterText) = 0;
    virtual void FilterHinzufügenOrdner(QString& filterText) = 0;
    // The outside compare program's command template (txtPrgVergleich) and the extensions compared
    // in Word (txtPrgVergleichWord), as typed.
    virtual QString compareProgram() const { return {}; }
    virtual QString compareInWord() const { return {}; }
    // The checked entries of one preview extension list, in list order, as entered.
    virtual QStringList checkedPreviewExtensions(PreviewKind /*list*/) const { return {}; }
    // TextendungHinzufügen: the extension (trimmed in place) checked in the target list only, added
    // there when missing and `add` is set; true when added. DateiEndungenPruefen: the extension
    // unchecked in every list but the given one.
    virtual bool TextendungHinzufügen(QString& /*extension*/, PreviewKind /*target*/, bool /*add*/) { return false; }
    virtual void DateiEndungenPruefen(const QString& /*extension*/, PreviewKind /*list*/) {}
    // chkLogNoActions (the file actions log no success lines of copy, move, rename and hard link)
    // and chkDateiManagerKeinDialog (no summary box after a file-action run).
    virtual bool logNoActions() const { return false; }
    virtual bool fileManagerNoDialog() const { return false; }
};

namespace MainWindow {

void Register(MainWindowHooks* hooks);
// Only the registered hooks unregister themselves; anything else is ignored.
void Unregister(MainWindowHooks* hooks);
// The registered hooks, nullptr when none.
MainWindowHooks* Hooks();

}  // namespace MainWindow
