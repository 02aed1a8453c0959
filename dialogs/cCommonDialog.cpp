/*
 * Offers the classic Windows common dialogs, with their flag words and in-out parameters, on top
 * of Qt's dialogs. Each method translates its arguments, runs the dialog through the exchangeable
 * CommonDialogBackend and writes the answer back into the caller's variables. The backend is
 * shared by all instances, while the custom colours and the last API return value belong to one
 * instance. File dialogs reset their output parameters on cancel, whereas the font, print and page
 * setup dialogs leave the chosen values as they were.
 */
#include "dialogs/cCommonDialog.h"

#include "controls/kxCommon/OleColor.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>

namespace {

// Flag values of the Windows file dialog. Callers exchange them as plain integers, so the numbers
// are part of the interface and cannot be renumbered.
constexpr int32_t OFN_READONLY = 0x1;
constexpr int32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr int32_t OFN_HIDEREADONLY = 0x4;
constexpr int32_t OFN_ENABLEHOOK = 0x20;
constexpr int32_t OFN_ENABLETEMPLATE = 0x40;
constexpr int32_t OFN_ALLOWMULTISELECT = 0x200;
constexpr int32_t OFN_FILEMUSTEXIST = 0x1000;

// Flag values of the Windows font dialog, exchanged with callers in the same way.
constexpr int32_t CF_SCREENFONTS = 0x1;
constexpr int32_t CF_PRINTERFONTS = 0x2;
constexpr int32_t CF_ENABLEHOOK = 0x8;
constexpr int32_t CF_ENABLETEMPLATE = 0x10;
constexpr int32_t CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr int32_t CF_EFFECTS = 0x100;
constexpr int32_t CF_APPLY = 0x200;
constexpr int32_t CF_LIMITSIZE = 0x2000;

// Flag values of the Windows print dialog. PrintFlags sets them and VBPrintDlg reads them back to
// choose the Qt options.
constexpr int32_t PD_SELECTION = 0x1;
constexpr int32_t PD_PAGENUMS = 0x2;
constexpr int32_t PD_NOSELECTION = 0x4;
constexpr int32_t PD_NOPAGENUMS = 0x8;
constexpr int32_t PD_COLLATE = 0x10;
constexpr int32_t PD_PRINTTOFILE = 0x20;
constexpr int32_t PD_NOWARNING = 0x80;
constexpr int32_t PD_RETURNDC = 0x100;
constexpr int32_t PD_HOOKS_AND_TEMPLATES = 0x1000 | 0x2000 | 0x4000 | 0x8000;
constexpr int32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
constexpr int32_t PD_DISABLEPRINTTOFILE = 0x80000;
constexpr int32_t PD_HIDEPRINTTOFILE = 0x100000;

// The highest page the print dialog accepts, and also what a page number of -1 is replaced by.
constexpr int32_t MaxPage = 65535;

QColor fromOle(int32_t color)
{
    return OleColors::ToQColor(static_cast<OleColor>(color));
}

int32_t toOle(const QColor& color)
{
    return static_cast<int32_t>(OleColors::FromQColor(color));
}

// The description and pattern pairs of a "desc|pattern|..." filter, as written.
std::vector<std::pair<QString, QString>> filterPairs(const QString& filter)
{
    std::vector<std::pair<QString, QString>> pairs;
    const QStringList items = filter.split(u'|');
    // Steps over whole pairs, so a description left without a pattern at the end is ignored. A
    // pair with a blank pattern is dropped too. "Text|*.txt|All|*.*" gives two pairs.
    // QtNameFilters and runFileDialog both rely on this one list, which keeps their indexes in
    // step.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        if (!items[i + 1].trimmed().isEmpty())
            pairs.emplace_back(items[i], items[i + 1]);
    return pairs;
}

class QtBackend final : public CommonDialogBackend {
public:
    explicit QtBackend(bool nativeDialogs) : m_native(nativeDialogs) {}

    std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest& request) override
    {
        QFileDialog dialog(request.Owner, request.Title, request.Folder);
        // Qt wants this option set before the other properties, since it decides which kind of
        // dialog receives them.
        dialog.setOption(QFileDialog::DontUseNativeDialog, !m_native);
        dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving must accept names that do not exist yet. When opening, MultiSelect outranks
        // FileMustExist, and ExistingFiles already demands existing files.
        dialog.setFileMode(request.Save              ? QFileDialog::AnyFile
                           : request.MultiSelect     ? QFileDialog::ExistingFiles
                           : request.FileMustExist   ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
        if (!request.NameFilters.isEmpty()) {
            dialog.setNameFilters(request.NameFilters);
            // value() gives an empty text for an index past the end, where operator[] would not be
            // allowed.
            dialog.selectNameFilter(request.NameFilters.value(request.FilterIndex));
        }
        dialog.setDefaultSuffix(request.DefaultSuffix);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        // An accepted dialog without a file counts as cancelled, so constFirst below has an
        // element to return.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // indexOf gives -1 when no filters were set; max turns that into 0, so the index is never
        // negative.
        return FileDialogAnswer{dialog.selectedFiles().constFirst(),
                                static_cast<int>(std::max<qsizetype>(
                                    0, request.NameFilters.indexOf(dialog.selectedNameFilter())))};
    }

    std::optional<QColor> RunColorDialog(const QColor& initial, std::array<QColor, 16>& customColors,
                                         QWidget* owner) override
    {
        // Qt keeps custom colours application-wide: the instance's set goes in and comes back out.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, customColors[static_cast<size_t>(i)]);
        QColorDialog dialog(initial, owner);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // Read back before the result is looked at, so custom colours edited in a cancelled dialog
        // are kept as well.
        for (int i = 0; i < 16; ++i)
            customColors[static_cast<size_t>(i)] = QColorDialog::customColor(i);
        return accepted ? std::optional<QColor>(dialog.selectedColor()) : std::nullopt;
    }

    std::optional<QFont> RunFontDialog(const QFont& initial, QWidget* owner) override
    {
        bool ok = false;
        // getFont also returns a font on cancel; only ok tells the two cases apart.
        const QFont font = QFontDialog::getFont(&ok, initial, owner);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    }

    bool RunPrintDialog(QPrinter& printer, QAbstractPrintDialog::PrintDialogOptions options, QWidget* owner) override
    {
        QPrintDialog dialog(&printer, owner);
        dialog.setOptions(options);
        dialog.setMinMax(1, MaxPage);
        return dialog.exec() == QDialog::Accepted;
    }

    bool RunPageSetupDialog(QPrinter& printer, QWidget* owner) override
    {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    // Read by the file dialog only; the other four dialogs do not consult it.
    bool m_native;
};

// Created on first use and shared by the whole process. It returns a reference to the pointer
// itself so that SetBackend can replace the backend.
std::unique_ptr<CommonDialogBackend>& backendSlot()
{
    static std::unique_ptr<CommonDialogBackend> backend = MakeQtCommonDialogBackend();
    return backend;
}

}  // namespace

std::unique_ptr<CommonDialogBackend> MakeQtCommonDialogBackend(bool nativeDialogs)
{
    return std::make_unique<QtBackend>(nativeDialogs);
}

// Takes ownership; a null pointer restores the Qt backend, so the slot is never left empty. The
// old backend is destroyed here, which invalidates references obtained from Backend() earlier.
void cCommonDialog::SetBackend(std::unique_ptr<CommonDialogBackend> backend)
{
    backendSlot() = backend ? std::move(backend) : MakeQtCommonDialogBackend();
}

CommonDialogBackend& cCommonDialog::Backend()
{
    return *backendSlot();
}

QStringList cCommonDialog::QtNameFilters(const QString& filter)
{
    // Matches one parenthesised group at the very end of a description. "Text files (*.txt)" with
    // the pattern "*.txt;*.log" becomes "Text files (*.txt *.log)"; without the removal the old
    // group would remain in the text beside the new one.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList filters;
    for (const auto& [description, pattern] : filterPairs(filter)) {
        QString text = description;
        text.remove(trailingPatterns);
        // Qt takes the patterns from the last parentheses, separated by blanks.
        filters.append(text.trimmed() + QStringLiteral(" (") + QString(pattern).replace(u';', u' ').trimmed() + u')');
    }
    return filters;
}

// The parameters only add bits: one already set in callerFlags stays set even when its parameter
// is false. Hook and template bits are removed, so 0x20 with fileMustExist and hideReadOnly gives
// 0x1004.
int32_t cCommonDialog::OpenFileFlags(bool fileMustExist, bool multiSelect, bool readOnly, bool hideReadOnly,
                                     int32_t callerFlags)
{
    int32_t flags = callerFlags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    if (fileMustExist)
        flags |= OFN_FILEMUSTEXIST;
    if (multiSelect)
        flags |= OFN_ALLOWMULTISELECT;
    if (readOnly)
        flags |= OFN_READONLY;
    if (hideReadOnly)
        flags |= OFN_HIDEREADONLY;
    return flags;
}

// The read-only box is always hidden when saving. With overwritePrompt and no caller flags the
// result is 0x6.
int32_t cCommonDialog::SaveFileFlags(bool overwritePrompt, int32_t callerFlags)
{
    int32_t flags = (callerFlags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) | OFN_HIDEREADONLY;
    if (overwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    return flags;
}

// Screen fonts are added unless printer fonts were asked for. Colour 255 with a minimum size of 8
// and no other flags gives 0x1 + 0x100 + 0x2000 + 0x40, that is 0x2141.
int32_t cCommonDialog::FontFlags(int32_t color, int32_t minSize, int32_t maxSize, int32_t callerFlags)
{
    int32_t flags = callerFlags;
    if (!(flags & CF_PRINTERFONTS))
        flags |= CF_SCREENFONTS;
    if (color != 0)
        flags |= CF_EFFECTS;
    // One limit is enough to set the bit; two zeros mean that the size is not limited.
    if (minSize != 0 || maxSize != 0)
        flags |= CF_LIMITSIZE;
    // Removed last, so these bits cannot come through from the caller's flags.
    flags &= ~(CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_APPLY);
    return flags | CF_INITTOLOGFONTSTRUCT;
}

// Builds the word from fixed bits and one bit per parameter. Page range 1 with everything else
// false gives 0x140102: the two fixed bits, the hidden print-to-file box and the page-range bit.
int32_t cCommonDialog::PrintFlags(int32_t printRange, bool disablePageNumbers, bool disableSelection,
                                  bool showPrintToFile, bool disablePrintToFile, bool printToFile, bool collate,
                                  bool noWarning)
{
    int32_t flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    if (disablePageNumbers)
        flags |= PD_NOPAGENUMS;
    if (disableSelection)
        flags |= PD_NOSELECTION;
    if (printToFile)
        flags |= PD_PRINTTOFILE;
    if (disablePrintToFile)
        flags |= PD_DISABLEPRINTTOFILE;
    if (!showPrintToFile)
        flags |= PD_HIDEPRINTTOFILE;
    if (noWarning)
        flags |= PD_NOWARNING;
    if (collate)
        flags |= PD_COLLATE;
    // 1 means a page range and 2 the selection; any other value sets neither bit, which VBPrintDlg
    // takes as all pages.
    if (printRange == 1)
        flags |= PD_PAGENUMS;
    else if (printRange == 2)
        flags |= PD_SELECTION;
    return flags & ~PD_HOOKS_AND_TEMPLATES;
}

int32_t cCommonDialog::MarginFromDialog(double returned, int32_t factor)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return static_cast<int32_t>(std::nearbyint(std::nearbyint(returned) / factor));
}

// Cuts at the first null character, as for a fixed buffer: "abc", a null and "def" give "abc". A
// text without a null comes back whole, and one that begins with it comes back empty.
QString cCommonDialog::TrimNull(const QString& text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

bool cCommonDialog::VBGetOpenFileName(QString& Filename, QString& FileTitle, bool FileMustExist, bool MultiSelect,
                                      bool& ReadOnly, bool HideReadOnly, QString& Filter, int32_t& FilterIndex,
                                      QString& InitDir, const QString& DlgTitle, const QString& DefaultExt,
                                      QWidget* Owner, int32_t& Flags)
{
    m_apiReturn = 0;
    m_extendedError = 0;
    const int32_t flags = OpenFileFlags(FileMustExist, MultiSelect, ReadOnly, HideReadOnly, Flags);
    // InitDir is the caller's variable, so the added slash stays there even when the dialog is
    // cancelled.
    if (!InitDir.isEmpty() && !InitDir.endsWith(u'/'))
        InitDir += u'/';
    FileDialogRequest request;
    request.Title = DlgTitle;
    request.Folder = InitDir;
    request.FileName = Filename;
    request.NameFilters = QtNameFilters(Filter);
    // Callers count filters from 1 and the request counts from 0. Both 0 and 1 therefore select
    // the first filter.
    request.FilterIndex = std::max(0, FilterIndex - 1);
    request.DefaultSuffix = DefaultExt;
    request.FileMustExist = FileMustExist;
    request.MultiSelect = MultiSelect;
    request.Owner = Owner;
    // The -1 is what FilterIndex becomes on cancel; the save dialog uses 0 instead.
    return runFileDialog(request, flags, -1, Filename, FileTitle, Filter, FilterIndex, Flags);
}

bool cCommonDialog::VBGetSaveFileName(QString& Filename, QString& FileTitle, bool OverWritePrompt, QString& Filter,
                                      int32_t& FilterIndex, const QString& InitDir, const QString& DlgTitle,
                                      const QString& DefaultExt, QWidget* Owner, int32_t& Flags)
{
    m_apiReturn = 0;
    m_extendedError = 0;
    // Computed from the incoming Flags before runFileDialog overwrites them with the result or, on
    // cancel, with 0.
    const int32_t flags = SaveFileFlags(OverWritePrompt, Flags);
    FileDialogRequest request;
    request.Save = true;
    request.Title = DlgTitle;
    request.Folder = InitDir;
    request.FileName = Filename;
    request.NameFilters = QtNameFilters(Filter);
    request.FilterIndex = std::max(0, FilterIndex - 1);
    request.DefaultSuffix = DefaultExt;
    request.OverwritePrompt = OverWritePrompt;
    request.Owner = Owner;
    return runFileDialog(request, flags, 0, Filename, FileTitle, Filter, FilterIndex, Flags);
}

bool cCommonDialog::runFileDialog(const FileDialogRequest& request, int32_t flags, int32_t cancelledFilterIndex,
                                  QString& Filename, QString& FileTitle, QString& Filter, int32_t& FilterIndex,
                                  int32_t& Flags)
{
    // Split before the dialog runs, because Filter is replaced below by the chosen pair or
    // cleared.
    const auto pairs = filterPairs(Filter);
    const std::optional<FileDialogAnswer> answer = Backend().RunFileDialog(request);
    // Cancelling also clears Filename, Filter and Flags, so a caller that wants its old values
    // must keep copies.
    if (!answer) {
        Filename.clear();
        FileTitle.clear();
        Flags = 0;
        FilterIndex = cancelledFilterIndex;
        Filter.clear();
        return false;
    }
    m_apiReturn = 1;
    Filename = answer->FilePath;
    FileTitle = QFileInfo(answer->FilePath).fileName();
    Flags = flags;
    // Back to counting from 1: answer index 1 is reported as filter 2.
    FilterIndex = answer->FilterIndex + 1;
    const size_t chosen = static_cast<size_t>(answer->FilterIndex);
    // The chosen pair is returned as description, null character, pattern, so Filter no longer has
    // the "|" form it came in with. Without filters the index 0 lies outside the empty list and
    // Filter becomes empty.
    Filter = chosen < pairs.size() ? pairs[chosen].first + QChar(0) + pairs[chosen].second : QString();
    return true;
}

QString cCommonDialog::VBGetFileTitle(const QString& sFile) const
{
    return QFileInfo(sFile).fileName();
}

// Starts the 16 slots with the first system colours: 0x80000000 marks a system colour index, which
// TranslateColor resolves. The flag limits this to once per instance, so later changes survive.
void cCommonDialog::fillCustomColors()
{
    if (m_customColorsFilled)
        return;
    for (size_t i = 0; i < m_customColors.size(); ++i)
        m_customColors[i] = static_cast<int32_t>(OleColors::TranslateColor(0x80000000u | static_cast<uint32_t>(i)));
    m_customColorsFilled = true;
}

bool cCommonDialog::VBChooseColor(int32_t& Color, bool, bool, bool, QWidget* Owner)
{
    fillCustomColors();
    // Working copies go to the backend and come back whether or not a colour was chosen, so the
    // instance keeps edited custom colours after a cancel.
    std::array<QColor, 16> custom;
    for (size_t i = 0; i < custom.size(); ++i)
        custom[i] = fromOle(m_customColors[i]);
    const std::optional<QColor> chosen = Backend().RunColorDialog(fromOle(Color), custom, Owner);
    for (size_t i = 0; i < custom.size(); ++i)
        m_customColors[i] = toOle(custom[i]);
    m_apiReturn = chosen ? 1 : 0;
    // -1 marks a cancelled dialog. The caller's previous colour is lost, so it has to be saved
    // beforehand if it is still needed.
    Color = chosen ? toOle(*chosen) : -1;
    return chosen.has_value();
}

// Valid indexes are 0 to 15; anything else gives -1, the same value that marks a cancelled colour
// choice.
int32_t cCommonDialog::CustomColor(int16_t index)
{
    fillCustomColors();
    return index >= 0 && index < 16 ? m_customColors[static_cast<size_t>(index)] : -1;
}

void cCommonDialog::SetCustomColor(int16_t index, int32_t color)
{
    // The defaults must be in place first. Otherwise the first later fill would overwrite the
    // colour set here.
    fillCustomColors();
    if (index >= 0 && index < 16)
        m_customColors[static_cast<size_t>(index)] = color;
}

bool cCommonDialog::VBChooseFont(QFont& CurFont, QWidget* Owner, int32_t& Color, int32_t MinSize, int32_t MaxSize,
                                 int32_t& Flags)
{
    m_apiReturn = 0;
    m_extendedError = 0;
    // Written back before the dialog opens, so the caller sees the completed flags even after a
    // cancel, unlike with the file dialogs.
    Flags = FontFlags(Color, MinSize, MaxSize, Flags);
    const std::optional<QFont> chosen = Backend().RunFontDialog(CurFont, Owner);
    if (!chosen)
        return false;
    m_apiReturn = 1;
    CurFont = *chosen;
    return true;
}

bool cCommonDialog::VBPrintDlg(QPrinter& Printer, int32_t& PrintRange, bool DisablePageNumbers, int32_t& FromPage,
                               int32_t& ToPage, bool DisableSelection, int16_t& Copies, bool ShowPrintToFile,
                               bool DisablePrintToFile, bool& PrintToFile, bool& Collate, bool NoWarning,
                               QWidget* Owner)
{
    m_apiReturn = 0;
    m_extendedError = 0;
    const int32_t flags = PrintFlags(PrintRange, DisablePageNumbers, DisableSelection, ShowPrintToFile,
                                     DisablePrintToFile, PrintToFile, Collate, NoWarning);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies;
    if (!(flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    if (!(flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    // The choice is offered only when it is neither hidden nor disabled: Qt has one option where
    // the flag word has two bits.
    if (!(flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE)))
        options |= QAbstractPrintDialog::PrintToFile;

    Printer.setPrintRange((flags & PD_PAGENUMS)   ? QPrinter::PageRange
                          : (flags & PD_SELECTION) ? QPrinter::Selection
                                                   : QPrinter::AllPages);
    // -1 stands for the last possible page, so 3 and -1 become 3 to 65535. Other values are
    // limited to 0 to 65535, so -5 becomes 0.
    const int from = std::clamp(FromPage == -1 ? MaxPage : FromPage, 0, MaxPage);
    const int to = std::clamp(ToPage == -1 ? MaxPage : ToPage, 0, MaxPage);
    // Qt rejects a range whose start lies after its end; such a pair is skipped and the printer
    // keeps the range it had.
    if (from <= to)
        Printer.setFromTo(from, to);
    Printer.setCollateCopies(Collate);

    // On cancel the caller's variables stay untouched, but the printer keeps the range and
    // collation set above.
    if (!Backend().RunPrintDialog(Printer, options, Owner))
        return false;
    m_apiReturn = 1;
    // The reverse of the mapping in PrintFlags: 1 for a page range, 2 for the selection, 0 for
    // everything else.
    PrintRange = Printer.printRange() == QPrinter::PageRange ? 1 : Printer.printRange() == QPrinter::Selection ? 2 : 0;
    FromPage = Printer.fromPage();
    ToPage = Printer.toPage();
    // An output file name on the printer is what marks printing to a file.
    PrintToFile = !Printer.outputFileName().isEmpty();
    Copies = static_cast<int16_t>(Printer.copyCount());
    Collate = Printer.collateCopies();
    return true;
}

bool cCommonDialog::VBPageSetupDlg(QPrinter& Printer, QWidget* Owner, bool, bool, bool, bool, int32_t& LeftMargin,
                                   int32_t& MinLeftMargin, int32_t& RightMargin, int32_t& MinRightMargin,
                                   int32_t& TopMargin, int32_t& MinTopMargin, int32_t& BottomMargin,
                                   int32_t& MinBottomMargin, int32_t& PaperSize, int32_t& Orientation,
                                   int32_t& PrintQuality, int32_t Units)
{
    m_apiReturn = 0;
    m_extendedError = 0;
    // Units 0 selects inches and any other value millimetres. The factor scales to thousandths of
    // an inch or hundredths of a millimetre, the steps in which MarginFromDialog does its first
    // rounding.
    const QPageLayout::Unit unit = Units == 0 ? QPageLayout::Inch : QPageLayout::Millimeter;
    const int32_t factor = Units == 0 ? 1000 : 100;
    // The constructor order of QMarginsF is left, top, right, bottom, which differs from the order
    // of this method's parameters.
    Printer.setPageMargins(QMarginsF(LeftMargin, TopMargin, RightMargin, BottomMargin), unit);
    if (!Backend().RunPageSetupDialog(Printer, Owner))
        return false;

    const QPageLayout layout = Printer.pageLayout();
    const QMarginsF margins = layout.margins(unit);
    // The smallest margins in the caller's unit: a layout whose margins are the minimum converts them.
    const QMarginsF minimum =
        QPageLayout(layout.pageSize(), layout.orientation(), layout.minimumMargins(), layout.units()).margins(unit);
    // Scales up and lets MarginFromDialog divide again, so callers receive whole inches or
    // millimetres: 12.7 mm becomes 1270 and then 13.
    auto back = [factor](double value) { return MarginFromDialog(value * factor, factor); };
    LeftMargin = back(margins.left());
    RightMargin = back(margins.right());
    TopMargin = back(margins.top());
    BottomMargin = back(margins.bottom());
    MinLeftMargin = back(minimum.left());
    MinRightMargin = back(minimum.right());
    MinTopMargin = back(minimum.top());
    MinBottomMargin = back(minimum.bottom());
    // The paper size is reported as the Windows paper number, and the orientation below as 1 for
    // portrait and 2 for landscape.
    PaperSize = layout.pageSize().windowsId();
    Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    PrintQuality = Printer.resolution();
    return true;
}
