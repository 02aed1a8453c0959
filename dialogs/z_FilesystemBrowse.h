#pragma once

#include <QString>
#include <optional>

class QWidget;

// The part of z_Filesystem that needs the folder chooser.
namespace z_Filesystem {

// The chooser as one call: a single folder, new folders allowed, the position kept in the settings
// file. No value when the user cancels or chooses nothing.
std::optional<QString> xBrowseForFolder(const QString& startFolder, const QString& caption,
                                        QWidget* parent = nullptr);

}  // namespace z_Filesystem
