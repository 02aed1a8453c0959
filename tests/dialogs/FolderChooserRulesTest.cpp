/*
 * Checks the rules of the folder chooser as plain functions, without opening a window: the text
 * shown for a selected node, the name for a new folder, and the placement restored for the window.
 * Tree nodes, existing folders and screen size are passed in as values or as a callback, so the
 * results don't depend on the disk or the display.
 */
#include "dialogs/FolderChooserRules.h"

#include <QSet>
#include <gtest/gtest.h>

using FolderChooserRules::PathNode;

namespace {

struct PathCase {
    const char* Name;
    // Runs from the selected node up to its topmost ancestor. The third value of a node is true
    // for a volume root.
    std::vector<PathNode> Chain;
    bool Localized;
    QString Expected;
};

const QString Network = QStringLiteral("::{208D2C60-3AEA-1069-A2D7-08002B30309D}");
const QString Computer = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

}  // namespace

TEST(FolderChooserRules, SelectedPathTextTable)
{
    // With localized names the text starts with the path of the volume root, or of the top node if
    // there is none, and adds the display names below it: /media/u/disk, then A, then B. Computer
    // lies above the root and adds nothing.
    const std::vector<PathCase> cases = {
        {"volume root as it is", {{"/media/u/disk", "My Disk", true}, {Computer, "Computer", false}}, true,
         "/media/u/disk"},
        {"network host as it is", {{"//host", "host", false}, {Network, "Netzwerk", false}}, false, "//host"},
        {"shell item without a path", {{Computer, "Computer", false}}, false, ""},
        {"file-system path", {{"/home/u/Docs", "Docs", false}, {"/home/u", "u", false}}, false, "/home/u/Docs"},
        {"display names up to the volume root",
         {{"/media/u/disk/a/b", "B", false},
          {"/media/u/disk/a", "A", false},
          {"/media/u/disk", "My Disk", true},
          {Computer, "Computer", false}},
         true,
         "/media/u/disk/A/B"},
        {"display names up to the top node",
         {{"/home/u/x/y", "Y", false}, {"/home/u/x", "X", false}, {"/home/u", "u", false}}, true, "/home/u/X/Y"},
        {"joining at the root keeps one separator", {{"/etc", "etc", false}, {"/", "/", true}}, true, "/etc"},
        {"top node without a slash in its name takes its path", {{"/home/u", "u", false}}, true, "/home/u"},
        {"a text that is no absolute path becomes empty", {{"relative", "relative", false}}, false, ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(FolderChooserRules::SelectedPathText(c.Chain, c.Localized), c.Expected) << c.Name;
}

TEST(FolderChooserRules, NewFolderNameCountsOnPastTakenNames)
{
    QSet<QString> taken = {"/p/Neuer Ordner", "/p/Neuer Ordner (1)"};
    // Captures the set by reference, so names inserted later count as taken in the last call too.
    auto exists = [&taken](const QString& path) { return taken.contains(path); };
    EXPECT_EQ(FolderChooserRules::NewFolderName("/p", "Neuer Ordner", exists), "Neuer Ordner (2)");
    EXPECT_EQ(FolderChooserRules::NewFolderName("/", "Neuer Ordner", exists), "Neuer Ordner");

    // Number 1 is in the set already and stays single. With the plain name and 1 to 100 taken, 101
    // is the first free number.
    for (int n = 1; n <= 100; ++n)
        taken.insert(QStringLiteral("/p/Neuer Ordner (%1)").arg(n));
    EXPECT_EQ(FolderChooserRules::NewFolderName("/p", "Neuer Ordner", exists), "Neuer Ordner (101)");
}

TEST(FolderChooserRules, RestoredPlacementKeepsTheWindowOnTheScreen)
{
    const QSize window(4950, 5235);
    const QSize screen(28800, 16200);
    // Width and height are cut to the screen first in effect: a window 28800 wide on a screen of
    // 28800 leaves 0 as its sole left edge, and the negative top is raised to 0.
    const auto offScreen = FolderChooserRules::RestoredPlacement(40000, -15, 30000, 20000, window, screen);
    EXPECT_EQ(offScreen.Left, 0);
    EXPECT_EQ(offScreen.Top, 0);
    EXPECT_EQ(offScreen.Width, 28800);
    EXPECT_EQ(offScreen.Height, 16200);

    // Without saved values the default size is centred. The odd height difference is halved in
    // whole numbers: 10965 / 2 gives 5482.
    const auto missing = FolderChooserRules::RestoredPlacement({}, {}, {}, {}, window, screen);
    EXPECT_EQ(missing.Left, (28800 - 4950) / 2);
    EXPECT_EQ(missing.Top, (16200 - 5235) / 2);
    EXPECT_EQ(missing.Width, 4950);
    EXPECT_EQ(missing.Height, 5235);

    const auto kept = FolderChooserRules::RestoredPlacement(1500, 3000, 6000, 7000, window, screen);
    EXPECT_EQ(kept.Left, 1500);
    EXPECT_EQ(kept.Top, 3000);
    EXPECT_EQ(kept.Width, 6000);
    EXPECT_EQ(kept.Height, 7000);
}
