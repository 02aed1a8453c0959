// The result window's preview pane: the splitter's second pane and what the preview reads of the
// window (the row to show, an archive member copied out, the pane's state and command 1).
#include "results/ui/frmDuplikateSuchen_Preview.h"

#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandControl.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/TreeGridView.h"
#include "preview/MediaPreview.h"
#include "preview/PreviewPane.h"
#include "preview/ThumbnailGrid.h"
#include "results/ui/ResultGrid.h"
#include "search/SearchLog.h"

#include <QGuiApplication>
#include <QSplitter>

namespace {

constexpr int PreviewCommand = 1;
constexpr int ThumbnailSizeBox = 115;

}  // namespace

PreviewHost::Row frmDuplikateSuchen::PreviewHooks::previewRow(bool extract)
{
    const TreeGridStore& store = m_window.store();
    const RowId row = m_window.rows().ActingRow();
    if (row == NoRow)
        return {};
    if (store.level(row) != RowLevelFile)
        return {Row::Group, QString()};
    const int64_t archive = store.cellInt(row, m_window.rows().Keys().archiv);
    if (archive == 0 || !extract)
        return {Row::File, m_window.rows().File_GetPathFromNode(row)};
    return {Row::File, memberCopy(row, archive)};
}

QString frmDuplikateSuchen::PreviewHooks::memberCopy(RowId row, int64_t archive)
{
    TreeGridStore& store = m_window.store();
    const ResultCellKeys& keys = m_window.rows().Keys();
    ArchiveMemberRow member{store.text(row).toText(), store.cell(row, keys.path).toText(),
                            store.cell(row, keys.pathA).toText(), store.cell(row, keys.tmppath).toText(),
                            m_window.rows().File_GetSize(row)};
    ProtocolLog log;
    ArchiveMemberCopies copies(m_window.m_scratch, m_window.parameters().ExtractSizeLimit, m_window.runControl(), *this,
                               log);
    QString path;
    if (archive == 1)
        path = copies.File_CreateTempFileFromZipByNode(member);
    else if (archive == 2)
        path = copies.File_CreateTempFileFromRarByNode(member);
    store.setCell(row, keys.tmppath, member.TmpPath);
    return path;
}

void frmDuplikateSuchen::PreviewHooks::Report_ShowTumbnails()
{
    m_window.Report_ShowTumbnails();
}

void frmDuplikateSuchen::PreviewHooks::ForgetThumbnailGroup()
{
    m_window.thumbnails->LastThumbnailGroup = NoRow;
}

void frmDuplikateSuchen::PreviewHooks::focusGrid()
{
    m_window.resultGrid()->tvwPL->setFocus();
}

bool frmDuplikateSuchen::PreviewHooks::paneVisible() const
{
    return m_window.m_previewPane->isVisibleTo(&m_window);
}

void frmDuplikateSuchen::PreviewHooks::setPaneVisible(bool visible)
{
    m_window.m_previewPane->setVisible(visible);
}

void frmDuplikateSuchen::PreviewHooks::invertPreviewCommand()
{
    m_window.SetCommandChecked(PreviewCommand, !m_window.CommandChecked(PreviewCommand));
}

void frmDuplikateSuchen::PreviewHooks::setWaitCursor(bool on)
{
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void frmDuplikateSuchen::PreviewHooks::ShowStatus(const QString& text)
{
    m_window.SetPaneText(1, text);
}

void frmDuplikateSuchen::PreviewHooks::ShowProgressBar(int percent)
{
    m_window.cbrMain->statusBar()->setProgressVisible(true);
    m_window.ShowProgress(percent);
}

void frmDuplikateSuchen::PreviewHooks::HideProgressBar()
{
    m_window.cbrMain->statusBar()->setProgressVisible(false);
}

void frmDuplikateSuchen::PreviewHooks::DisableControls()
{
    m_window.DisableControls(false, false);
}

void frmDuplikateSuchen::PreviewHooks::EnableControls()
{
    m_window.EnableControls();
}

void frmDuplikateSuchen::PreviewHooks::BildLöschen()
{
    m_window.preview->BildLöschen();
}

void frmDuplikateSuchen::PreviewHooks::ShowPreviewControl(QWidget* view)
{
    PreviewPane* pane = m_window.m_previewPane;
    if (pane->indexOf(view) < 0)
        pane->addWidget(view);
    pane->setCurrentWidget(view);
    view->show();
}

QString frmDuplikateSuchen::PreviewHooks::ThumbnailSizeText() const
{
    const CommandControl* box = m_window.cbrMain->findControl(ThumbnailSizeBox);
    return box ? box->text() : QString();
}

QString frmDuplikateSuchen::PreviewHooks::StatusText() const
{
    return m_window.cbrMain->statusBar()->paneText(1);
}

void frmDuplikateSuchen::Init_Vorschau()
{
    m_previewPane = new PreviewPane;
    m_previewPane->hide();
    splMain->addWidget(m_previewPane);
    m_previewHooks = std::make_unique<PreviewHooks>(*this);
    preview = std::make_unique<FilePreview>(*m_previewHooks, m_previewPane->views());
    thumbnails = std::make_unique<ThumbnailGrid>(m_rows, *m_previewHooks, this, m_resultGrid->tvwPL);
    preview->Init_Vorschau([this](QString& error) -> PreviewMediaView* {
        MediaPreview* player = MakeMediaPreview(error);
        m_previewPane->setMediaView(player);
        return player;
    });
}

void frmDuplikateSuchen::RefreshPreview()
{
    if (preview && m_previewPane->isVisibleTo(this))
        preview->Vorschau_Anzeigen(false);
}

void frmDuplikateSuchen::Report_ShowTumbnails()
{
    thumbnails->Report_ShowTumbnails(m_rows.ActingRow());
}
