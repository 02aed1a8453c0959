#pragma once

#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;

// The panes of a window's status bar by id: text panes and one progress pane, in the order added.
class CommandStatusBar : public QObject {
    Q_OBJECT
public:
    explicit CommandStatusBar(QMainWindow* window);

    QStatusBar* statusBar() const { return m_statusBar; }
    bool visible() const;
    void setVisible(bool visible);

    // A text pane; a stretching pane takes the room the others leave. Replaces a pane of that id.
    QLabel* addPane(int id, bool stretch = false);
    // The progress pane (0 to 100), hidden until shown.
    QProgressBar* addProgressPane(int id);
    // By id; nullptr when none or when the id names the progress pane.
    QLabel* pane(int id) const;
    QProgressBar* progressPane() const { return m_progress; }

    void setPaneText(int id, const QString& text);
    QString paneText(int id) const;
    void setPaneToolTip(int id, const QString& text);
    void setProgressValue(int percent);
    void setProgressVisible(bool visible);

private:
    void place(int id, QWidget* pane, bool stretch);

    QPointer<QStatusBar> m_statusBar;
    QHash<int, QPointer<QWidget>> m_panes;
    QPointer<QProgressBar> m_progress;
};
