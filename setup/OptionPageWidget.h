#pragma once

#include "persistence/SetupSettings.h"
#include "setup/OptionPage.h"

#include <QSize>
#include <QWidget>

class QVBoxLayout;
class kxFrame;

// One option page of the main window: a titled frame filling the page, whose content() the page's
// own class fills. The window's scroll container shows one page at a time and sizes it.
class OptionPageWidget : public QWidget {
    Q_OBJECT
public:
    OptionPageWidget(OptionPage page, QWidget* parent);

    OptionPage page() const { return m_page; }
    // The design size, grown to what the page's controls need in the present font.
    QSize designSize() const;

    // The page's titled frame and the layout inside it for the page's controls.
    kxFrame* titleFrame() const { return m_frame; }
    QVBoxLayout* content() const { return m_content; }

    // The page's part of frmMain.Init_Controls (start-up, before the page is first shown).
    virtual void initControls() {}
    // The page's part of frmMain.Form_Activate (once, at the window's first activation).
    virtual void firstActivation() {}
    // The page's part of frmMain.EinstellungenLaden: sets its controls from the set-up, in the order
    // of the settings file's reading, so each control's change handler runs as the value is set.
    virtual void loadSetup(const SetupSettings&) {}
    // The page's part of frmMain.EinstellungenSpeichern: its controls into the set-up; values of
    // controls the page does not have stay as they are.
    virtual void storeSetup(SetupSettings&) const {}

protected:
    // The content takes the frame's whole height (a page whose list grows with the window).
    void fillHeight();

private:
    OptionPage m_page;
    kxFrame* m_frame;
    QVBoxLayout* m_content;
};
