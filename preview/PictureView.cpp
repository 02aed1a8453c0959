/*
 * Keeps the full picture and a fitted version derived from it: setPicture and resizing both go
 * through refit, and painting uses only the fitted result.
 */
#include "preview/PictureView.h"

#include <QPainter>
#include <QResizeEvent>

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picVorschau"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void PictureView::setPicture(const QImage& picture, z_Grafik::ZoomCallSiteTag tag)
{
    m_picture = picture;
    refit(tag);
}

void PictureView::clear()
{
    setPicture(QImage());
}

void PictureView::refit(z_Grafik::ZoomCallSiteTag tag)
{
    QSize box = contentsRect().size();
    // Fitting starts from m_picture each time, never from the last fitted result, so shrinking and
    // widening the pane loses no detail.
    m_zoomed = z_Grafik::ZoomPicture1(m_picture, box, false, tag);
    update();
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refit(z_Grafik::ZoomCallSiteTag::SplitterMoved);
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // An error text takes precedence over a picture; with neither, only the filled background
    // remains.
    if (!m_zoomed.ErrorText.isEmpty())
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_zoomed.ErrorText);
    else if (!m_zoomed.Drawn.isNull())
        painter.drawImage(area.topLeft(), m_zoomed.Drawn);
}
