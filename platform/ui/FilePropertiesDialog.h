#pragma once

#include <QDialog>

// The properties of a file or folder where no file manager shows them: name, folder, type, size,
// dates, owner and permissions, read once when the window opens.
class FilePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilePropertiesDialog(const QString& path, QWidget* parent = nullptr);
};
