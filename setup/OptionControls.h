#pragma once

#include <QString>
#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class kxFrame;

// The controls of the option pages, made the one way: named as the window names them, with their
// text numbers in the Tag for the window's translation and the German text until it runs.
namespace OptionControls {

// A titled frame added to `into`; its controls go into FrameLayout(frame). With disablesAll,
// disabling the frame disables every control inside it.
kxFrame* AddFrame(QBoxLayout* into, const QString& name, int32_t textId, const QString& germanCaption,
                  bool disablesAll = false);
QVBoxLayout* FrameLayout(kxFrame* frame);

// index -1: not a member of a control array.
QLabel* Label(const QString& name, int32_t index, int32_t textId, const QString& germanCaption);
QCheckBox* CheckBox(const QString& name, int32_t textId, const QString& germanCaption);
// tipId 0: no tooltip.
QPushButton* Button(const QString& name, int32_t textId, const QString& germanCaption, int32_t tipId = 0,
                    const QString& germanTip = QString());

// A box for a whole number of at most `digits` digits: only digits can be typed, and it is as wide
// as they need.
void MakeNumberBox(QLineEdit* box, int digits);

// A check box's value as the settings keep it: 0 unchecked, 1 checked, 2 grey.
int32_t CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int32_t value);

}  // namespace OptionControls
