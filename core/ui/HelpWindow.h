#pragma once

#include <QWidget>

class QTextBrowser;

// The help window: one parentless window showing local topic pages; links to other topics stay in it,
// web links open in the user's browser. Runs no script and loads nothing from the network.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // Shows the topic page of the help folder in the one help window, opening it when needed.
    static void ShowTopic(const QString& helpFolder, const QString& topic);
    // The open help window, or none.
    static HelpWindow* Current();

    QTextBrowser* Browser() const { return m_browser; }

private:
    HelpWindow();

    QTextBrowser* m_browser;
};
