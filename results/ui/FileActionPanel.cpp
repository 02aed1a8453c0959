/*
 * Builds the rows of the file-action panel and fills them as an action proceeds. The constructor
 * creates the value widgets, and the ProgressPanel helpers place them beside translated captions.
 * After that, ShowProgress refreshes the whole panel and ShowFile just the path and the count.
 */
#include "results/ui/FileActionPanel.h"

#include "core/z_Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using z_Translate::TL;

// The widgets start without a parent; adding them to the rows puts them under the panel, which
// then deletes them.
FileActionPanel::FileActionPanel(QWidget* parent)
    : ProgressPanel(QStringLiteral("picDelete"), parent), Label10(valueLabel()),
      pgbDelete(progressBar(QStringLiteral("pgbDelete"))), Label2(new QLabel(QStringLiteral("0 %"))),
      Label12(valueLabel(QStringLiteral("0:00:00"))), Label11(valueLabel(QStringLiteral("0"))), Label3(valueLabel()),
      cmdDeleteCancel(panelButton(QStringLiteral("cmdDeleteCancel"), TL(3663, "Abbrechen")))
{
    Label10->setObjectName(QStringLiteral("Label10"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label12->setObjectName(QStringLiteral("Label12"));
    Label11->setObjectName(QStringLiteral("Label11"));
    Label3->setObjectName(QStringLiteral("Label3"));
    connect(cmdDeleteCancel, &QPushButton::clicked, this, &FileActionPanel::cancelClicked);

    addRow(3988, "Aktion :", Label10);
    addProgressRow(3673, "Fortschritt :", pgbDelete, Label2);
    addRow(3674, "Dauer :", Label12);
    addRow(3989, "Dateien bearbeitet :", Label11);
    addRow(3672, "Aktuelle Datei :", Label3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDeleteCancel);
    // The stretch takes the spare width, so the button keeps its own size at the left.
    buttons->addStretch();
    addValueRow(buttons);
    finishRows();
}

// A percentage of 40 sets the bar to 40 and the label to "40 %". The last two values go through
// ShowFile, so both ways of updating write them alike.
void FileActionPanel::ShowProgress(const FileActionProgress& progress)
{
    Label10->setText(progress.ActionName);
    pgbDelete->setValue(progress.Percent);
    Label2->setText(QStringLiteral("%1 %").arg(progress.Percent));
    Label12->setText(progress.Elapsed);
    ShowFile(progress.Path, progress.Handled);
}

void FileActionPanel::ShowFile(const QString& path, int64_t handled)
{
    Label3->setText(path);
    Label11->setText(QString::number(handled));
}
