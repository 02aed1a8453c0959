/*
 * Builds a table of thumbnails for one group of the result and reacts to double clicks on it. A
 * request clears the preview, enters busy mode, walks the group's child rows, loads and fits each
 * eligible picture and appends it to the model; columns are sized and the view is shown only
 * afterwards. The group is remembered, so asking for it again costs nothing until that memory is
 * reset. A scope guard undoes the busy state, the status text and the paused repainting together.
 */
#include "preview/ThumbnailGrid.h"

#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "kit/CellFormat.h"
#include "kit/ui/TreeGridView.h"
#include "platform/z_Filesystem.h"
#include "platform/ui/z_FilesystemDesktop.h"
#include "preview/ThumbnailHost.h"
#include "preview/ThumbnailModel.h"
#include "preview/z_GDIplus.h"
#include "preview/z_Grafik_Zoom.h"
#include "results/ResultRows.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <algorithm>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";
constexpr int DefaultEdge = 200;
constexpr int CellMargin = 4;

}  // namespace

// The model is a child of the view and is destroyed with it.
ThumbnailGrid::ThumbnailGrid(ResultRows& rows, ThumbnailHost& host, QWidget* window, const TreeGridView* resultView)
    : tvwThumbnail(new QTableView(window)), m_rows(rows), m_host(host), m_window(window), m_resultView(resultView),
      m_model(new ThumbnailModel(tvwThumbnail))
{
    tvwThumbnail->setObjectName(u"tvwThumbnail"_qs);
    tvwThumbnail->setModel(m_model);
    tvwThumbnail->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvwThumbnail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwThumbnail->setWordWrap(false);
    tvwThumbnail->verticalHeader()->hide();
    tvwThumbnail->horizontalHeader()->setStretchLastSection(true);
    tvwThumbnail->hide();
    // The view is the connection's context, so the connection ends with it. The lambda holds this,
    // so the grid object must exist as long as clicks can arrive.
    QObject::connect(tvwThumbnail, &QAbstractItemView::doubleClicked, tvwThumbnail,
                     [this](const QModelIndex& index) { tvwThumbnail_GridCellDblClick(index); });
}

int ThumbnailGrid::ThumbnailEdge(const QString& boxText)
{
    return StoredValue::wholeNumber(boxText, DefaultEdge);
}

// Leaves repainting switched off; the scope guard in Report_ShowTumbnails() turns it on again.
void ThumbnailGrid::prepareGrid()
{
    tvwThumbnail->setUpdatesEnabled(false);
    m_model->clear();
    if (m_resultView) {
        tvwThumbnail->setPalette(m_resultView->palette());
        tvwThumbnail->setFont(m_resultView->font());
        tvwThumbnail->horizontalHeader()->setStyleSheet(m_resultView->header()->styleSheet());
    }
}

// Loads one picture and appends its row, raising widest to the width of its box if that is larger.
// When the loader reports an error, its text is returned and neither the model nor widest changes.
QString ThumbnailGrid::makeRow(RowId file, const QString& path, int edge, int& widest)
{
    QString errorText;
    QSize natural;
    // The edge goes along as fit box, so the loader may decode a large picture smaller; natural
    // still receives the full size for the resolution column.
    const QImage picture = z_GDIplus::LoadPictureFile(path, errorText, QSize(edge, edge), &natural);
    if (!errorText.isEmpty())
        return errorText;
    QSize box(edge, edge);
    const z_Grafik::ZoomedPicture zoomed = z_Grafik::ZoomPicture1(picture, box, true, z_Grafik::ZoomCallSiteTag::Thumbnail);
    widest = std::max(widest, box.width());

    ThumbnailRow row;
    row.Thumbnail = QPixmap::fromImage(zoomed.Drawn);
    row.Name = m_rows.Grid().text(file).toText();
    row.Resolution = natural;
    row.Size = m_rows.File_GetSize(file);
    row.SizeText = m_rows.m_SizeUnit == SizeBytes
                       ? CellFormat(u"*###,###,##0*;;;"_qs).format(CellValue(row.Size), m_rows.Locale)
                       : ResultRows::FormatByteSizeAuto(m_rows.m_SizeUnit, row.Size, m_rows.Locale);
    // "/pics/a.png" gives "/pics". A path without "/" has index -1, which is raised to 0 and gives
    // an empty folder.
    row.Folder = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
    row.Path = path;
    m_model->append(std::move(row));
    return {};
}

// Returns early for a missing or childless group after clearing the preview, and for the group
// already shown without touching anything.
void ThumbnailGrid::Report_ShowTumbnails(RowId group)
{
    TreeGridStore& grid = m_rows.Grid();
    if (group == NoRow || grid.childCount(group) == 0) {
        m_host.BildLöschen();
        return;
    }
    if (group == LastThumbnailGroup)
        return;
    m_host.BildLöschen();
    // Set before the rows are made, so a run stopped by the user also counts as shown and the same
    // group is not started again.
    LastThumbnailGroup = group;
    ResultViewHooks& view = m_rows.View();
    view.EnterBusyMode();
    // Must be read before the loop writes its progress text into the pane, as the guard puts this
    // text back.
    const QString statusText = m_host.StatusText();
    int64_t index = 0;
    QString path;
    QString loaderError;
    const auto done = qScopeGuard([&] {
        tvwThumbnail->setUpdatesEnabled(true);
        view.SetPaneText(1, statusText);
        view.LeaveBusyMode();
    });
    ZxTrap("Report_ShowTumbnails", Module, [&] {
        const int edge = ThumbnailEdge(m_host.ThumbnailSizeText());
        prepareGrid();
        m_rows.Progress().Restart();
        const int64_t count = grid.childCount(group);
        int widest = 0;
        const KeyId archiv = m_rows.Keys().archiv;
        // The index advances in the loop header, so rows skipped by continue still count towards
        // the progress out of all children.
        for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file), ++index) {
            if (grid.cellInt(file, archiv) != 0)
                continue;
            view.SetPaneText(1, TL(4086, u"Erstelle Thumbnail-Vorschau..."_qs) + Process().TextEscCancel);
            // A true result ends the loop, not the method: the rows made so far are still sized
            // and shown.
            if (m_rows.Progress().Step(index + 1, count))
                break;
            path = m_rows.File_GetPathFromNode(file);
            // A file that cannot be loaded gets no row, and the loop goes on with the next.
            loaderError = makeRow(file, path, edge, widest);
        }
        QHeaderView* header = tvwThumbnail->horizontalHeader();
        tvwThumbnail->resizeColumnsToContents();
        // Starts after the picture column, whose width is set separately below.
        for (int column = ThumbnailModel::File; column < ThumbnailModel::ColumnCount; ++column)
            tvwThumbnail->setColumnWidth(column, tvwThumbnail->columnWidth(column) + 2 * CellMargin);
        // The widest thumbnail plus a margin on both sides, but never narrower than the heading
        // needs: 200 becomes 200 + 2 * 4 = 208.
        tvwThumbnail->setColumnWidth(ThumbnailModel::Picture,
                                     std::max(m_model->rowCount() > 0 ? widest + 2 * CellMargin : 0,
                                              header->sectionSizeHint(ThumbnailModel::Picture)));
        tvwThumbnail->resizeRowsToContents();
        // Without a row the grid stays out of the pane, which keeps the empty text view.
        if (m_model->rowCount() > 0)
            m_host.ShowPreviewControl(tvwThumbnail);
    }, index, path, u'/' + z_Filesystem::xGetExtension(path) + u'/', loaderError);
}

// The column decides the action. The row is checked against the model first, because row() indexes
// without a check.
void ThumbnailGrid::tvwThumbnail_GridCellDblClick(const QModelIndex& index)
{
    ZxTrap("tvwThumbnail_GridCellDblClick", Module, [&] {
        if (!index.isValid() || index.row() >= m_model->rowCount())
            return;
        const QString& path = m_model->row(index.row()).Path;
        switch (index.column()) {
        case ThumbnailModel::File:
            z_Filesystem::xOpenFile(path, QString(), false);
            break;
        case ThumbnailModel::Folder:
            z_Filesystem::xShowInExplorer(path);
            break;
        default:
            z_Filesystem::xShowFileAttributesWide(path, m_window);
            break;
        }
    });
}
