/*
 * Shows a bare window carrying the program's name and version, and keeps it registered with
 * MainWindow from constructor to destructor.
 */
#include "app/PlaceholderMainWindow.h"

#include "core/ProcessState.h"
#include "process/modMain_Startup.h"

#include <QCloseEvent>
#include <QLabel>

PlaceholderMainWindow::PlaceholderMainWindow(QWidget* parent) : QMainWindow(parent)
{
    // Closing deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Process().AppTitle + u' ' + Process().VersionText);
    auto* title = new QLabel(windowTitle(), this);
    title->setAlignment(Qt::AlignCenter);
    setCentralWidget(title);
    resize(480, 320);
    MainWindow::Register(this);
}

PlaceholderMainWindow::~PlaceholderMainWindow()
{
    MainWindow::Unregister(this);
}

std::vector<int32_t> PlaceholderMainWindow::criteriaValues() const
{
    return {};
}

QStringList PlaceholderMainWindow::checkedSourceFolders() const
{
    return {};
}

QString PlaceholderMainWindow::appTitleText() const
{
    return windowTitle();
}

void PlaceholderMainWindow::closeEvent(QCloseEvent* event)
{
    // Ending the program comes before the accept, while the window is still alive and registered.
    modMain::EndProgram(false);
    event->accept();
}
