#pragma once

#include "commands/ResultCommandBars.h"

#include <QString>
#include <cstdint>
#include <optional>

class CommandBars;
class CommandControl;
class ResultCommandHandlers;

// The result window's command dispatcher: one table from a command id (or a range of the
// per-source-folder ids) to what it runs. It holds no state between commands; beyond a few check
// marks and the window state it is given, every command is a procedure of the handlers.
class ResultCommandDispatcher {
public:
    ResultCommandDispatcher(CommandBars& cbrMain, ResultCommandHandlers& handlers, ResultCommandState state,
                            int32_t& sizeUnit);

    // Runs the command of the executed control; an id without a command does nothing.
    void cbrMain_Execute(CommandControl* control);
    // Keeps the thumbnail-size box 115 within its bounds when the user leaves it.
    void cbrMain_ControlNotify(CommandControl* control);
    // Connects every box 115 of the bars to cbrMain_ControlNotify.
    void connectNotifications();

    // The corrected text of the thumbnail-size box: not a number "200", below 50 "50", above 500 "500".
    static QString ThumbnailSizeText(const QString& text);
    // The least file count an answer of command 223 gives: a number rounded half to even; nothing
    // for any other answer.
    static std::optional<int32_t> LeastFileCount(const QString& answer);
    // The grid column an id of 62 to 69 switches; 0 for any other id.
    static int ColumnOfSwitch(int id);

    // The handler's own parts: the check-mark commands.
    void toggleSizeDecimals();
    void toggleColumn(int id);
    void toggleShowSelectedBold(CommandControl& control);
    void takeSelectedColor(const CommandControl& control);
    void askLeastFileCount(const CommandControl& control);
    void closeWindow(bool save, bool exitProgram);

    CommandBars& cbrMain;
    ResultCommandHandlers& handlers;

private:
    ResultCommandState m_state;
    int32_t& m_SizeUnit;
};
