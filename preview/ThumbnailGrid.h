#pragma once

#include "kit/TreeGridStore.h"

#include <QModelIndex>
#include <QString>

class QTableView;
class QWidget;
class ResultRows;
class ThumbnailHost;
class ThumbnailModel;
class TreeGridView;

// The thumbnail grid of the preview pane: one row per picture of a group of the result, with the
// thumbnail, name, resolution, size and folder. Built in busy mode with progress; Esc keeps the rows
// made so far. A double click opens the file (column "Datei"), shows it in the file manager
// ("Ordner") or shows its properties (any other column).
class ThumbnailGrid {
public:
    // resultView lends the grid its colours and font; window owns the grid's view.
    ThumbnailGrid(ResultRows& rows, ThumbnailHost& host, QWidget* window, const TreeGridView* resultView = nullptr);

    // Shows the pictures of a group row of the result in tvwThumbnail, unless it shows them already.
    void Report_ShowTumbnails(RowId group);
    void tvwThumbnail_GridCellDblClick(const QModelIndex& index);

    // The group whose thumbnails the grid shows; NoRow when none. The preview sets it to NoRow
    // whenever it renders a file, so that coming back rebuilds the thumbnails.
    RowId LastThumbnailGroup = NoRow;
    QTableView* tvwThumbnail;
    const ThumbnailModel& model() const { return *m_model; }

    // The edge of the square a thumbnail is fitted into: the box's number rounded, else 200.
    static int ThumbnailEdge(const QString& boxText);

private:
    // Empties the grid and gives it the result grid's colours and font.
    void prepareGrid();
    // The row of one file; none when the file is no picture the loader reads. The loader's error text.
    QString makeRow(RowId file, const QString& path, int edge, int& widest);

    ResultRows& m_rows;
    ThumbnailHost& m_host;
    QWidget* m_window;
    const TreeGridView* m_resultView;
    ThumbnailModel* m_model;
};
