/*
 * Runs FolderView against a real folder tree and compares its nodes with the disk. Most tests set
 * the fixture's root folder, reach nodes by path and then expand, select, check, rename or create;
 * the last one leaves the root unset and feeds a made-up list of volumes instead. Options such as
 * check boxes and renaming are switched on before the root is set, and signal spies are attached
 * after that, so they count just what the test itself causes.
 */
#include "tests/kit/ui/FolderFixture.h"

#include <QFileInfo>
#include <QSignalSpy>

using FolderViewTest = FolderFixture;

TEST_F(FolderViewTest, FillsLazilyFoldersFirstAndFilesOnlyWhenAsked)
{
    FolderView view;
    view.SetRootFolder(root());
    FolderViewNode* top = view.GetFirstItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(childNames(top), QStringList({"a", "b", "c"}));
    EXPECT_EQ(findNode(view, path("a/a1")), nullptr) << "a is not expanded yet";

    view.SetShowFiles(true);
    // Fetched again, so the test does not rely on the earlier pointer surviving the switch to
    // showing files.
    top = view.GetFirstItem();
    EXPECT_EQ(childNames(top), QStringList({"a", "b", "c", "file1.txt", "file2.JPEG", "file3.cs"}));
    EXPECT_FALSE(findNode(view, path("file1.txt"))->IsFolder());
    EXPECT_EQ(findNode(view, path("file1.txt"))->Attributes(FolderView::FolderAttribute), 0u);
    EXPECT_EQ(findNode(view, path("a"))->Attributes(FolderView::FolderAttribute), FolderView::FolderAttribute);

    findNode(view, path("a"))->SetExpanded(true);
    EXPECT_EQ(childNames(findNode(view, path("a"))), QStringList({"a1", "a2"}));
}

TEST_F(FolderViewTest, WalksInTreeOrder)
{
    FolderView view;
    view.SetRootFolder(root());
    findNode(view, path("a"))->SetExpanded(true);
    QStringList order;
    for (FolderViewNode* node = view.GetFirstItem(); node; node = view.GetNextItem(node))
        order.append(QDir(root()).relativeFilePath(node->Path()));
    // A parent comes before its children. The "." is the root itself, and b/b1 is missing because
    // b was not expanded.
    EXPECT_EQ(order, QStringList({".", "a", "a/a1", "a/a2", "b", "c"}));
}

TEST_F(FolderViewTest, SelectNodeAddsTheNodesOnTheWayEvenHiddenOnes)
{
    // Made before the root is set, so that SelectNode has a folder two levels down whose parent is
    // not among the listed children.
    QDir(root()).mkpath(".hidden/deep");
    FolderView view;
    view.SetRootFolder(root());
    FolderViewNode* node = view.SelectNode(path("b/b1"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Path(), path("b/b1"));
    EXPECT_EQ(view.SelectedNode(), node);
    EXPECT_TRUE(node->Parent()->Expanded());

    FolderViewNode* hidden = view.SelectNode(path(".hidden/deep"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Path(), path(".hidden/deep"));
    // A path outside the root gives null rather than the nearest node.
    EXPECT_EQ(view.SelectNode("/definitely/not/below/the/root"), nullptr);
}

TEST_F(FolderViewTest, ProgrammaticChecksAreSilentUserChecksAreReported)
{
    FolderView view;
    view.SetShowCheckBoxes(true);
    view.SetRootFolder(root());
    QSignalSpy checked(&view, &FolderView::NodeChecked);
    FolderViewNode* a = findNode(view, path("a"));
    a->SetChecked(true);
    EXPECT_EQ(checked.count(), 0);
    EXPECT_TRUE(a->Checked());
    // setCheckState stands in for the user's click: unlike SetChecked, it has to raise
    // NodeChecked.
    findNode(view, path("b"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checked.count(), 1);
}

TEST_F(FolderViewTest, RenameRefusesNamesThatLeaveTheFolderOrReplaceAnother)
{
    FolderView view;
    view.SetAllowNodeRenaming(true);
    view.SetRootFolder(root());
    FolderViewNode* a = findNode(view, path("a"));
    a->SetExpanded(true);
    QSignalSpy renamed(&view, &FolderView::OnAfterNodeRename);

    // The names cover an empty one, the two dot entries, two with a separator and one taken by a
    // sibling. A refused name leaves the node as it was, so every round starts again from "a".
    for (const char* bad : {"", ".", "..", "../escape", "x/y", "b"}) {
        a->setData(0, Qt::EditRole, QString::fromUtf8(bad));
        EXPECT_EQ(a->DisplayName(), "a") << bad;
        // Looks at the disk too: a node that kept its name would not show that the folder had been
        // moved.
        EXPECT_TRUE(QFileInfo(path("a/a1")).isDir()) << bad;
    }
    EXPECT_TRUE(QFileInfo(path("b/b1")).isDir()) << "an existing folder is never replaced";
    EXPECT_EQ(renamed.count(), 0);

    a->setData(0, Qt::EditRole, QStringLiteral("renamed"));
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(a->Path(), path("renamed"));
    // a was expanded before the rename, so its children already carried paths below the old name.
    EXPECT_EQ(a->Child()->Path(), path("renamed/a1")) << "loaded children follow the rename";
    EXPECT_TRUE(QFileInfo(path("renamed/a2")).isDir());
}

TEST_F(FolderViewTest, CreateNewFolderMakesTheFolderAndItsNode)
{
    FolderView view;
    view.SetRootFolder(root());
    FolderViewNode* c = findNode(view, path("c"));
    FolderViewNode* created = c->CreateNewFolder(QStringLiteral("fresh"), false);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Path(), path("c/fresh"));
    EXPECT_TRUE(QFileInfo(created->Path()).isDir());
    EXPECT_EQ(c->CreateNewFolder(QStringLiteral("fresh"), false), nullptr) << "an existing folder is no new one";
    EXPECT_EQ(c->CreateNewFolder(QStringLiteral("../out"), false), nullptr);
    // Seen from c, "../out" would land directly below the root, so that is where a stray folder
    // would show up.
    EXPECT_FALSE(QFileInfo(path("out")).exists());
}

TEST_F(FolderViewTest, DesktopTreeGroupsSharesByServer)
{
    FolderView view;
    // Each volume gives its path, its label and its server; an empty server marks a local one.
    // Folders of the fixture serve as mount points, so no real drive or share is needed.
    view.SetVolumeSource([this] {
        return std::vector<FolderViewVolume>{{"/", "/", ""}, {path("a"), "Disk A", ""}, {path("b"), "media", "nas"},
                                             {path("c"), "backup", "nas"}};
    });
    // Without a root folder the top level holds home, computer and network as siblings, in this
    // order.
    FolderViewNode* home = view.GetFirstItem();
    FolderViewNode* computer = home->NextSibling();
    FolderViewNode* network = computer->NextSibling();
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(computer->IsSpecialFolder(FolderView::CsidlDrives));
    EXPECT_EQ(network->Path(), FolderView::NetworkPath);

    // Fills the node without expanding it.
    view.LoadChildren(computer);
    EXPECT_EQ(childNames(computer), QStringList({"/", "Disk A"}));
    EXPECT_TRUE(computer->Child()->IsVolumeRoot());

    view.LoadChildren(network);
    // Two shares name the same server, so they must meet under one host node.
    ASSERT_EQ(network->Children(), 1);
    FolderViewNode* host = network->Child();
    EXPECT_EQ(host->Path(), "//nas");
    EXPECT_EQ(childNames(host), QStringList({"media", "backup"}));
    // The host has a made-up "//nas" path, but a share below it keeps the path it is mounted at.
    EXPECT_EQ(host->Child()->Path(), path("b"));
}
