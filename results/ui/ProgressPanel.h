#pragma once

#include <QWidget>
#include <cstdint>

class QGridLayout;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;

// What the result window's two busy panels (the search's and the file actions') have in common:
// they cover the splitter, caption labels on the left and their values on the right, value labels
// that show "-" until filled and never widen the window, a progress bar with its percentage beside
// it, and buttons that never take the keyboard focus, so Esc and the keys stay with the window.
class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    // Shown raised above the splitter, or hidden.
    void showOverSplitter(bool visible);

protected:
    ProgressPanel(const QString& name, QWidget* parent);

    static QLabel* valueLabel(const QString& text = QStringLiteral("-"));
    static QPushButton* panelButton(const QString& name, const QString& text);
    static QProgressBar* progressBar(const QString& name);

    // One row: the translated caption, then the value.
    void addRow(int32_t textId, const char* german, QWidget* value);
    // The bar and its percentage as one value.
    void addProgressRow(int32_t textId, const char* german, QProgressBar* bar, QLabel* percent);
    // A row of the value column only (buttons).
    void addValueRow(QLayout* value);
    // A row across both columns.
    void addWideRow(QWidget* value);
    // Ends the rows: the space left goes below them.
    void finishRows();

private:
    QGridLayout* m_grid;
    int m_row = 0;
};
