#pragma once

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FolderView;

// A mounted volume as the tree shows it: local volumes appear below "Computer", network shares
// (Server not empty) below "Netzwerk", grouped by their server.
struct FolderViewVolume {
    QString MountPoint;
    QString Label;
    QString Server;
};

// One node of the folder tree. Nodes are owned by the tree; a pointer stays valid until the node
// or one of its ancestors is deleted or the tree is rebuilt.
class FolderViewNode : public QTreeWidgetItem {
public:
    enum class Kind { FileSystem, Volume, Computer, Network, Server };

    FolderViewNode(Kind kind, QString path, const QString& displayName, bool isFolder);

    QString Path() const { return m_path; }
    QString DisplayName() const { return text(0); }
    FolderViewNode* Parent() const;
    FolderViewNode* Child() const;
    FolderViewNode* NextSibling() const;
    int Children() const { return childCount(); }

    bool Checked() const { return checkState(0) == Qt::Checked; }
    void SetChecked(bool checked);
    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }

    // The shell attribute word masked with mask; only the folder bit (0x20000000) is known here.
    uint32_t Attributes(uint32_t mask) const;
    bool IsFolder() const { return m_isFolder; }
    // 17: the computer node, 18: the network node.
    bool IsSpecialFolder(int32_t csidl) const;
    bool IsVolumeRoot() const { return m_kind == Kind::Volume; }
    Kind NodeKind() const { return m_kind; }

    // Creates the folder on disk below this node and adds its node; nullptr when that fails.
    FolderViewNode* CreateNewFolder(const QString& name, bool startEditing);
    // Removes the node from the tree only, never from disk.
    void Delete();

    void setData(int column, int role, const QVariant& value) override;

private:
    friend class FolderView;
    FolderView* view() const;
    void rebasePath(const QString& newPath);

    Kind m_kind;
    QString m_path;
    bool m_isFolder;
    bool m_loaded = false;
};

// The chooser's folder tree: filled lazily and synchronously when a node expands, with optional
// check boxes and renaming in place. With no RootFolder the top nodes are the home folder,
// "Computer" (the root and every local volume) and "Netzwerk" (mounted shares by server).
class FolderView : public QTreeWidget {
    Q_OBJECT
public:
    static const QString NetworkPath;
    static const QString ComputerPath;
    static constexpr uint32_t FolderAttribute = 0x20000000;
    static constexpr int32_t CsidlDrives = 17;
    static constexpr int32_t CsidlNetwork = 18;

    explicit FolderView(QWidget* parent = nullptr);

    // Where the mounted volumes come from; asked each time Computer or Netzwerk is filled.
    void SetVolumeSource(std::function<std::vector<FolderViewVolume>()> source);
    void SetVirtualNodeNames(const QString& computerName, const QString& networkName);

    QString RootFolder() const { return m_rootFolder; }
    void SetRootFolder(const QString& folder);
    bool SetSpecialFolderAsRoot(int32_t csidl);

    bool ShowFiles() const { return m_showFiles; }
    void SetShowFiles(bool show);
    bool ShowCheckBoxes() const { return m_showCheckBoxes; }
    void SetShowCheckBoxes(bool show);
    bool AllowNodeRenaming() const { return m_allowRenaming; }
    void SetAllowNodeRenaming(bool allow);
    // 0 none, anything else the styled frame.
    void SetBorderStyle(int style);

    void BeginUpdate();
    void EndUpdate(bool redraw);

    FolderViewNode* SelectedNode() const;
    // Selects the node of path, loading and adding the nodes on the way; nullptr when no top node
    // holds the path.
    FolderViewNode* SelectNode(const QString& path);

    // Every node the tree holds, in tree order.
    FolderViewNode* GetFirstItem() const;
    FolderViewNode* GetNextItem(const FolderViewNode* node) const;

    // Fills a node's children now (expanding does it too); idempotent.
    void LoadChildren(FolderViewNode* node);

signals:
    void OnAfterNodeSelect(FolderViewNode* node);
    void NodeClick(FolderViewNode* node);
    void NodeChecked(FolderViewNode* node);
    void OnAfterNodeRename(FolderViewNode* node, const QString& newName);
    void OnAfterNodeAdd(FolderViewNode* node);

private:
    friend class FolderViewNode;

    void rebuild();
    FolderViewNode* addFileSystemChild(FolderViewNode* parent, const QString& name, bool isFolder);
    void fillFolder(FolderViewNode* node);
    void fillComputer(FolderViewNode* node);
    void fillNetwork(FolderViewNode* node);
    void addVolumeNode(FolderViewNode* parent, const FolderViewVolume& volume);
    void prepareNode(FolderViewNode* node) const;
    bool renameNode(FolderViewNode* node, const QString& newName);
    std::vector<FolderViewVolume> volumes() const;

    std::function<std::vector<FolderViewVolume>()> m_volumeSource;
    QString m_computerName = QStringLiteral("Computer");
    QString m_networkName = QStringLiteral("Netzwerk");
    QString m_rootFolder;
    int32_t m_specialRoot = 0;
    bool m_showFiles = false;
    bool m_showCheckBoxes = false;
    bool m_allowRenaming = false;
    int m_silentChecks = 0;
    mutable std::unique_ptr<QTreeWidgetItemIterator> m_walk;
};
