#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The chooser's rules that need no widget: the path text of a node, the new-folder name and the
// window placement kept in the ini file.
namespace FolderChooserRules {

// One node on the way from a node up to its top node.
struct PathNode {
    QString Path;
    QString DisplayName;
    bool IsVolumeRoot = false;
};

// The path text of chain[0], chain[1] being its parent and so on up to the top node: a volume root or
// a network path as it is, a shell item without a path as "", otherwise the node's path, or with
// useLocalizedNames the path built from display names up to the nearest volume root or the top node.
// A text that is no absolute path becomes "".
QString SelectedPathText(const std::vector<PathNode>& chain, bool useLocalizedNames);

// The first of baseName, "baseName (1)", "baseName (2)", ... that names no folder in parentPath.
QString NewFolderName(const QString& parentPath, const QString& baseName,
                      const std::function<bool(const QString&)>& folderExists);

// A window rectangle in twips.
struct Placement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The rectangle to restore from the saved keys (missing ones: centred at the current size), kept on
// a screen of screenTwips.
Placement RestoredPlacement(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                            std::optional<int> height, QSize windowTwips, QSize screenTwips);

}  // namespace FolderChooserRules
