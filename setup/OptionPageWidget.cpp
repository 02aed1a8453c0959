/*
 * Builds the shell common to the option pages: an outer margin, a titled frame and inside it the
 * content layout that derived classes fill. Caption, text number and design size come from the
 * page table.
 */
#include "setup/OptionPageWidget.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/z_Translate.h"

#include <QFontMetrics>
#include <QVBoxLayout>

OptionPageWidget::OptionPageWidget(OptionPage page, QWidget* parent)
    : QWidget(parent), m_page(page), m_frame(new kxFrame(this)), m_content(new QVBoxLayout)
{
    const OptionPageInfo& info = OptionPageOf(page);
    setObjectName(QStringLiteral("picOptionen"));
    // A member of the control array picOptionen: the scroll container swaps its members.
    setProperty("Index", int(page));
    setAutoFillBackground(true);
    hide();

    m_frame->setObjectName(QStringLiteral("kxFramePage") + QString::number(page));
    m_frame->InitProperties();
    // The frame's controls decide its least size, so the page never cuts a text off.
    m_frame->setMinimumSize(0, 0);
    m_frame->SetFrameColor(0xA0A0A0);
    m_frame->SetCaption(QString::fromUtf8(info.Caption));
    m_frame->setProperty(z_Translate::TagProperty, QString::number(info.TextId) + QStringLiteral("T-"));
    QFont bold = m_frame->Font();
    bold.setBold(true);
    m_frame->SetFont(bold);

    auto* inside = new QVBoxLayout(m_frame);
    const int captionHeight = QFontMetrics(bold).height();
    // The caption is bold, so the bold font is measured: a height of 16 gives a top margin of 24.
    inside->setContentsMargins(10, captionHeight + 8, 10, 10);
    inside->addLayout(m_content);
    // This stretch keeps the content at the top unless fillHeight() is called.
    inside->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(m_frame);
}

QSize OptionPageWidget::designSize() const
{
    // Each dimension grows separately: 550 x 433 with a least size of 600 x 400 gives 600 x 433.
    return OptionPageOf(m_page).DesignSize.expandedTo(minimumSizeHint());
}

void OptionPageWidget::fillHeight()
{
    // Factor 1 outweighs the trailing stretch, whose factor is 0.
    static_cast<QVBoxLayout*>(m_frame->layout())->setStretchFactor(m_content, 1);
}
