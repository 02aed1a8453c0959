/*
 * Makes the controls of the option pages with their object name, German caption and a translation
 * tag, and converts check box states to and from the numbers in the settings. Controls are created
 * without a parent; they get one when the caller puts them into a layout such as the one from
 * FrameLayout. AddFrame and FrameLayout belong together, since the second relies on the layout the
 * first installs.
 */
#include "setup/OptionControls.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/z_Translate.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QVBoxLayout>

namespace OptionControls {

kxFrame* AddFrame(QBoxLayout* into, const QString& name, int32_t textId, const QString& germanCaption,
                  bool disablesAll)
{
    auto* frame = new kxFrame;
    frame->setObjectName(name);
    frame->InitProperties();
    // Its controls decide its least size.
    frame->setMinimumSize(0, 0);
    frame->SetFrameColor(0xA0A0A0);
    frame->SetCaption(germanCaption);
    frame->SetDisableAllControls(disablesAll);
    frame->setProperty(z_Translate::TagProperty, QString::number(textId) + QStringLiteral("T-"));
    auto* inside = new QVBoxLayout(frame);
    // The top margin leaves room for the caption: a font 15 pixels high gives 21.
    inside->setContentsMargins(10, QFontMetrics(frame->Font()).height() + 6, 10, 8);
    inside->setSpacing(4);
    into->addWidget(frame);
    return frame;
}

// The cast is unchecked: it holds for frames made by AddFrame, which get a QVBoxLayout.
QVBoxLayout* FrameLayout(kxFrame* frame)
{
    return static_cast<QVBoxLayout*>(frame->layout());
}

QLabel* Label(const QString& name, int32_t index, int32_t textId, const QString& germanCaption)
{
    auto* label = new QLabel(germanCaption);
    label->setObjectName(name);
    // 0 is a real index, so only negative values mean "none".
    if (index >= 0)
        label->setProperty("Index", index);
    label->setProperty(z_Translate::TagProperty, QString::number(textId) + QStringLiteral("T-"));
    return label;
}

QCheckBox* CheckBox(const QString& name, int32_t textId, const QString& germanCaption)
{
    auto* box = new QCheckBox(germanCaption);
    box->setObjectName(name);
    // Never narrower than its caption: the page grows (and scrolls) instead.
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    box->setProperty(z_Translate::TagProperty, QString::number(textId) + QStringLiteral("T-"));
    return box;
}

QPushButton* Button(const QString& name, int32_t textId, const QString& germanCaption, int32_t tipId,
                    const QString& germanTip)
{
    auto* button = new QPushButton(germanCaption);
    button->setObjectName(name);
    button->setToolTip(germanTip);
    // Text 3516 with tip 3517 gives "3516T3517"; with tip 0 it gives "3516T-".
    const QString tip = tipId ? QString::number(tipId) : QStringLiteral("-");
    button->setProperty(z_Translate::TagProperty, QString::number(textId) + u'T' + tip);
    return button;
}

void MakeNumberBox(QLineEdit* box, int digits)
{
    box->setMaxLength(digits);
    // The pattern also accepts an empty box, so a caller that needs a number must deal with that
    // case. The box owns the validator.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setAlignment(Qt::AlignRight);
    // Room for one digit more than allowed, plus 12 pixels: 4 digits give the width of "00000"
    // plus 12.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
}

// Qt numbers the states differently (partially checked is 1, checked is 2), so a plain cast would
// swap them.
int32_t CheckValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    case Qt::Unchecked: break;
    }
    return 0;
}

void SetCheckValue(QCheckBox* box, int32_t value)
{
    // Only a stored grey value makes a box three-state; a user's click then leaves the grey state.
    if (value == 2) {
        // This call also turns three-state mode on, so the first click leads from grey to checked.
        box->setCheckState(Qt::PartiallyChecked);
        // The user's first click leaves the grey state for good.
        if (!box->property("LeavesGrey").toBool()) {
            box->setProperty("LeavesGrey", true);
            QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
        }
    } else {
        // Any value other than 1 or 2 counts as unchecked.
        box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
        box->setTristate(false);
    }
}

}  // namespace OptionControls
