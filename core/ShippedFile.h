#pragma once

#include <QString>

// The path of a file or folder shipped with the program (language files, help pages, the translator
// file), relative to the program folder: in DataFolder when it is there, else beside the executable
// (DataFolder lies elsewhere when the program folder is not writable); DataFolder's path when neither has it.
QString ShippedFilePath(const QString& relativePath);
