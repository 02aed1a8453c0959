/*
 * Holds the chooser's decisions as plain functions over their arguments, with no shared state and
 * no widget. SelectedPathText turns a node chain into a path text, NewFolderName asks the caller's
 * predicate for a free name, and RestoredPlacement completes and limits a saved window rectangle.
 */
#include "dialogs/FolderChooserRules.h"

#include <algorithm>

namespace FolderChooserRules {

namespace {

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Needs a chain with at least one node. It climbs, putting display names in front, until a volume
// root or the top node supplies a real path. Documents below Home below a top node "/" becomes
// "Home/Documents", then "/Home/Documents".
QString displayNamePath(const std::vector<PathNode>& chain)
{
    QString text = chain.front().DisplayName;
    if (chain.size() == 1)
        return text.contains(u'/') ? text : chain.front().Path;
    for (size_t i = 1; i < chain.size(); ++i) {
        const PathNode& above = chain[i];
        if (above.IsVolumeRoot || i + 1 == chain.size())
            return joinPath(above.Path, text);
        text = above.DisplayName + u'/' + text;
    }
    return text;
}

}  // namespace

QString SelectedPathText(const std::vector<PathNode>& chain, bool useLocalizedNames)
{
    if (chain.empty())
        return QString();
    const PathNode& node = chain.front();
    // Volume roots and network paths are settled first, so localized names never alter them.
    if (node.Path.startsWith(u"//") || node.IsVolumeRoot)
        return node.Path;
    if (node.Path.startsWith(u"::"))
        return QString();
    const QString text = !useLocalizedNames && !node.Path.isEmpty() ? node.Path : displayNamePath(chain);
    return text.startsWith(u'/') ? text : QString();
}

QString NewFolderName(const QString& parentPath, const QString& baseName,
                      const std::function<bool(const QString&)>& folderExists)
{
    QString candidate = baseName;
    // The predicate gets the full path while the result is the bare name. With "New" and "New (1)"
    // taken, the result is "New (2)". The loop ends only when folderExists says false.
    for (int n = 1; folderExists(joinPath(parentPath, candidate)); ++n)
        candidate = baseName + QStringLiteral(" (") + QString::number(n) + u')';
    return candidate;
}

Placement RestoredPlacement(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                            std::optional<int> height, QSize windowTwips, QSize screenTwips)
{
    Placement placement;
    placement.Left = left.value_or((screenTwips.width() - windowTwips.width()) / 2);
    placement.Top = top.value_or((screenTwips.height() - windowTwips.height()) / 2);
    placement.Width = width.value_or(windowTwips.width());
    placement.Height = height.value_or(windowTwips.height());
    // This runs after the defaults are filled in, because centring a window wider than the screen
    // gives a negative Left: (10000 - 12000) / 2 is -1000 and becomes 0.
    if (placement.Left > screenTwips.width() || placement.Left < 0)
        placement.Left = 0;
    if (placement.Top > screenTwips.height() || placement.Top < 0)
        placement.Top = 0;
    placement.Width = std::min(placement.Width, screenTwips.width());
    placement.Height = std::min(placement.Height, screenTwips.height());
    return placement;
}

}  // namespace FolderChooserRules
