/*
 * Lays out a panel as a two-column grid that grows downwards by one row per call. The add methods
 * share the row counter m_row, so the order of calls is the order on screen, and finishRows has to
 * come last. The static helpers only create widgets; a row method then places them.
 */
#include "results/ui/ProgressPanel.h"

#include "core/z_Translate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressPanel::ProgressPanel(const QString& name, QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(name);
    // A plain child widget paints no background of its own, so the splitter would show through.
    setAutoFillBackground(true);
    m_grid->setContentsMargins(24, 16, 24, 16);
    m_grid->setHorizontalSpacing(12);
    m_grid->setColumnStretch(1, 1);
}

void ProgressPanel::showOverSplitter(bool visible)
{
    setVisible(visible);
    if (visible)
        raise();
}

QLabel* ProgressPanel::valueLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Without this, a file name that looks like markup would be drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    // A long path must not widen the window.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QPushButton* ProgressPanel::panelButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QProgressBar* ProgressPanel::progressBar(const QString& name)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

void ProgressPanel::addRow(int32_t textId, const char* german, QWidget* value)
{
    auto* caption = new QLabel(z_Translate::TL(textId, german));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(caption, m_row, 0);
    // The counter moves on only here, so the caption and its value share one row.
    m_grid->addWidget(value, m_row++, 1);
}

void ProgressPanel::addProgressRow(int32_t textId, const char* german, QProgressBar* bar, QLabel* percent)
{
    auto* progress = new QWidget;
    auto* line = new QHBoxLayout(progress);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(bar, 1);
    line->addWidget(percent);
    addRow(textId, german, progress);
}

void ProgressPanel::addValueRow(QLayout* value)
{
    m_grid->addLayout(value, m_row++, 1);
}

void ProgressPanel::addWideRow(QWidget* value)
{
    m_grid->addWidget(value, m_row++, 0, 1, 2);
}

void ProgressPanel::finishRows()
{
    // m_row is one past the last row: after five rows, 0 to 4, row 5 takes the spare height.
    m_grid->setRowStretch(m_row, 1);
}
