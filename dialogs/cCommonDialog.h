#pragma once

#include <QAbstractPrintDialog>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// What the file dialog is asked to show.
struct FileDialogRequest {
    bool Save = false;
    QString Title;
    QString Folder;
    QString FileName;
    QStringList NameFilters;  // Qt form: "Description (pattern pattern)"
    int FilterIndex = 0;      // 0-based into NameFilters
    QString DefaultSuffix;
    bool FileMustExist = false;
    bool MultiSelect = false;
    bool OverwritePrompt = false;
    QWidget* Owner = nullptr;
};

struct FileDialogAnswer {
    QString FilePath;
    int FilterIndex = 0;  // 0-based
};

// The modal dialogs themselves. The Qt backend shows them; tests install one that answers at once.
class CommonDialogBackend {
public:
    virtual ~CommonDialogBackend() = default;
    virtual std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest& request) = 0;
    // customColors is read before and written after the dialog, whatever the answer.
    virtual std::optional<QColor> RunColorDialog(const QColor& initial, std::array<QColor, 16>& customColors,
                                                 QWidget* owner) = 0;
    virtual std::optional<QFont> RunFontDialog(const QFont& initial, QWidget* owner) = 0;
    virtual bool RunPrintDialog(QPrinter& printer, QAbstractPrintDialog::PrintDialogOptions options,
                                QWidget* owner) = 0;
    virtual bool RunPageSetupDialog(QPrinter& printer, QWidget* owner) = 0;
};

// The Qt dialogs; nativeDialogs false keeps the file dialog Qt's own (tests drive it that way).
std::unique_ptr<CommonDialogBackend> MakeQtCommonDialogBackend(bool nativeDialogs = true);

// The open, save, colour, font, print and page set-up dialogs behind one call each. Arguments go in
// and come back by reference; the result says whether the user confirmed. The flag words keep the
// classic OFN_, CC_, CF_, PD_ and PSD_ bit values.
class cCommonDialog {
public:
    // Every new instance shows its dialogs through this backend (the Qt one unless replaced).
    static void SetBackend(std::unique_ptr<CommonDialogBackend> backend);
    static CommonDialogBackend& Backend();

    int32_t APIReturn() const { return m_apiReturn; }
    // Qt reports no extended error codes: always 0.
    int32_t ExtendedError() const { return m_extendedError; }

    bool VBGetOpenFileName(QString& Filename, QString& FileTitle, bool FileMustExist, bool MultiSelect,
                           bool& ReadOnly, bool HideReadOnly, QString& Filter, int32_t& FilterIndex,
                           QString& InitDir, const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner,
                           int32_t& Flags);
    bool VBGetSaveFileName(QString& Filename, QString& FileTitle, bool OverWritePrompt, QString& Filter,
                           int32_t& FilterIndex, const QString& InitDir, const QString& DlgTitle,
                           const QString& DefaultExt, QWidget* Owner, int32_t& Flags);
    QString VBGetFileTitle(const QString& sFile) const;
    // Qt's colour dialog has no solid-only, full-open or no-full-open modes: those arguments have no effect.
    bool VBChooseColor(int32_t& Color, bool AnyColor, bool FullOpen, bool DisableFullOpen, QWidget* Owner);
    int32_t CustomColor(int16_t index);
    void SetCustomColor(int16_t index, int32_t color);
    // Qt's font dialog offers no colour and no size limits: Color comes back as passed in.
    bool VBChooseFont(QFont& CurFont, QWidget* Owner, int32_t& Color, int32_t MinSize, int32_t MaxSize,
                      int32_t& Flags);
    bool VBPrintDlg(QPrinter& Printer, int32_t& PrintRange, bool DisablePageNumbers, int32_t& FromPage,
                    int32_t& ToPage, bool DisableSelection, int16_t& Copies, bool ShowPrintToFile,
                    bool DisablePrintToFile, bool& PrintToFile, bool& Collate, bool NoWarning, QWidget* Owner);
    // Qt's page set-up dialog cannot disable its parts: the four Disable arguments have no effect.
    bool VBPageSetupDlg(QPrinter& Printer, QWidget* Owner, bool DisableMargins, bool DisableOrientation,
                        bool DisablePaper, bool DisablePrinter, int32_t& LeftMargin, int32_t& MinLeftMargin,
                        int32_t& RightMargin, int32_t& MinRightMargin, int32_t& TopMargin,
                        int32_t& MinTopMargin, int32_t& BottomMargin, int32_t& MinBottomMargin,
                        int32_t& PaperSize, int32_t& Orientation, int32_t& PrintQuality, int32_t Units);
    static QString TrimNull(const QString& text);

    // The pieces of the calls that need no dialog.
    static QStringList QtNameFilters(const QString& filter);
    static int32_t OpenFileFlags(bool fileMustExist, bool multiSelect, bool readOnly, bool hideReadOnly,
                                 int32_t callerFlags);
    static int32_t SaveFileFlags(bool overwritePrompt, int32_t callerFlags);
    static int32_t FontFlags(int32_t color, int32_t minSize, int32_t maxSize, int32_t callerFlags);
    static int32_t PrintFlags(int32_t printRange, bool disablePageNumbers, bool disableSelection,
                              bool showPrintToFile, bool disablePrintToFile, bool printToFile, bool collate,
                              bool noWarning);
    // A margin the dialog returned in thousandths of an inch or hundredths of a millimetre, back in
    // whole units: rounded to nearest, halves to even.
    static int32_t MarginFromDialog(double returned, int32_t factor);

private:
    // Shows the file dialog and hands its answer back through the caller's arguments; a cancel
    // empties them and sets FilterIndex to cancelledFilterIndex.
    bool runFileDialog(const FileDialogRequest& request, int32_t flags, int32_t cancelledFilterIndex,
                       QString& Filename, QString& FileTitle, QString& Filter, int32_t& FilterIndex, int32_t& Flags);
    void fillCustomColors();

    int32_t m_apiReturn = 0;
    int32_t m_extendedError = 0;
    std::array<int32_t, 16> m_customColors{};
    bool m_customColorsFilled = false;
};
