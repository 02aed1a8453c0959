/*
 * Shows the file system as a tree that reads a folder from disk when its node is opened or first
 * needed. A new root or volume source goes through rebuild, which drops the old nodes and makes
 * the top ones; LoadChildren then fills a node once, guarded by m_loaded. Nodes pass through
 * prepareNode before they are inserted and are announced with OnAfterNodeAdd afterwards. Edits and
 * check marks meet in FolderViewNode::setData, which renames on disk before it changes the text
 * and reports a check only while m_silentChecks is zero.
 */
#include "kit/ui/FolderView.h"

#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// The leading "::" keeps these apart from disk paths: CreateNewFolder refuses such a node, and
// SelectNode accepts only targets that start with "/".
const QString FolderView::NetworkPath = QStringLiteral("::{208D2C60-3AEA-1069-A2D7-08002B30309D}");
const QString FolderView::ComputerPath = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

namespace {

QString joinPath(const QString& folder, const QString& name)
{
    // "/" already ends with the separator, so "/" and "usr" give "/usr", while "/home" and "usr"
    // give "/home/usr".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isAncestorOrSelf(const QString& ancestor, const QString& path)
{
    if (ancestor.isEmpty())
        return false;
    if (ancestor == path)
        return true;
    // The separator is part of the prefix, so "/home/al" is no ancestor of "/home/alice".
    return path.startsWith(ancestor.endsWith(u'/') ? ancestor : ancestor + u'/');
}

// A name that stays inside its folder: no separator, not "." or "..", not empty.
bool isPlainName(const QString& name)
{
    // A null character would end the C string given to mkdir or renameat2 early, and a different
    // name would reach the disk.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

QString folderDisplayName(const QString& path)
{
    // The file name of "/" is empty, so the root shows its whole path instead.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

struct DirEntry {
    QString Name;
    bool IsFolder;
};

// Lists a folder without stat-ing its entries where the file system tells the type; dot-entries
// are hidden as the file managers hide them.
std::vector<DirEntry> listFolder(const QString& path, bool withFiles)
{
    std::vector<DirEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (!dir)
        return entries;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // Flag 0 makes fstatat follow links, so a link to a folder counts as a folder. A
            // broken link fails here and is listed only along with the files.
            struct stat info {};
            isFolder = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder || withFiles)
            entries.push_back({QFile::decodeName(entry->d_name), isFolder});
    }
    ::closedir(dir);
    // Sort keys are made once per name; comparing them is far cheaper than collating on every compare.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys.emplace_back(collator.sortKey(entries[i].Name), i);
    // Folders come before files, and numbers inside names compare by value, so "file2" precedes
    // "file10". Names that differ only in case compare equal and have no fixed order between them.
    std::sort(keys.begin(), keys.end(), [&entries](const auto& a, const auto& b) {
        const bool aFolder = entries[a.second].IsFolder;
        if (aFolder != entries[b.second].IsFolder)
            return aFolder;
        return a.first.compare(b.first) < 0;
    });
    // The entries are moved out only now, because the comparison above still reads them through
    // their indexes.
    std::vector<DirEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(entries[key.second]));
    return sorted;
}

// The kind decides before isFolder does, which matters only for file system nodes. The references
// stay valid because the icons are statics, made on the first call.
const QIcon& iconFor(FolderViewNode::Kind kind, bool isFolder)
{
    static const QFileIconProvider provider;
    static const QIcon folder = provider.icon(QAbstractFileIconProvider::Folder);
    static const QIcon file = provider.icon(QAbstractFileIconProvider::File);
    static const QIcon drive = provider.icon(QAbstractFileIconProvider::Drive);
    static const QIcon computer = provider.icon(QAbstractFileIconProvider::Computer);
    static const QIcon network = provider.icon(QAbstractFileIconProvider::Network);
    switch (kind) {
    case FolderViewNode::Kind::Volume: return drive;
    case FolderViewNode::Kind::Computer: return computer;
    case FolderViewNode::Kind::Network:
    case FolderViewNode::Kind::Server: return network;
    case FolderViewNode::Kind::FileSystem: break;
    }
    return isFolder ? folder : file;
}

}  // namespace

// --- FolderViewNode -------------------------------------------------------------------------

FolderViewNode::FolderViewNode(Kind kind, QString path, const QString& displayName, bool isFolder)
    : m_kind(kind), m_path(std::move(path)), m_isFolder(isFolder)
{
    setText(0, displayName);
    setIcon(0, iconFor(kind, isFolder));
}

FolderView* FolderViewNode::view() const
{
    // Null while the node is in no tree, as during construction and prepareNode of a new node;
    // callers have to test for it.
    return static_cast<FolderView*>(treeWidget());
}

FolderViewNode* FolderViewNode::Parent() const
{
    return static_cast<FolderViewNode*>(parent());
}

FolderViewNode* FolderViewNode::Child() const
{
    return childCount() > 0 ? static_cast<FolderViewNode*>(child(0)) : nullptr;
}

FolderViewNode* FolderViewNode::NextSibling() const
{
    // Top-level nodes have no parent item, so their siblings are found through the tree itself. A
    // node outside any tree has none.
    const QTreeWidgetItem* above = parent();
    if (above) {
        const int index = above->indexOfChild(const_cast<FolderViewNode*>(this));
        return index + 1 < above->childCount() ? static_cast<FolderViewNode*>(above->child(index + 1)) : nullptr;
    }
    const QTreeWidget* tree = treeWidget();
    if (!tree)
        return nullptr;
    const int index = tree->indexOfTopLevelItem(const_cast<FolderViewNode*>(this));
    return index + 1 < tree->topLevelItemCount() ? static_cast<FolderViewNode*>(tree->topLevelItem(index + 1))
                                                 : nullptr;
}

void FolderViewNode::SetChecked(bool checked)
{
    FolderView* tree = view();
    // setCheckState ends up in setData, which would emit NodeChecked; the raised count mutes it. A
    // count rather than a flag lets muted sections nest.
    if (tree)
        ++tree->m_silentChecks;
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    if (tree)
        --tree->m_silentChecks;
}

void FolderViewNode::SetSelected(bool selected)
{
    FolderView* tree = view();
    // Selecting goes through the current item, which is what raises OnAfterNodeSelect. Deselecting
    // clears just the selection and leaves the node current, which is why SelectedNode tests both.
    if (selected && tree)
        tree->setCurrentItem(this);
    else
        setSelected(selected);
}

uint32_t FolderViewNode::Attributes(uint32_t mask) const
{
    // A mask of 0xFFFFFFFF gives 0x20000000 for a folder, and a mask of 1 gives 0.
    return m_isFolder ? FolderView::FolderAttribute & mask : 0;
}

bool FolderViewNode::IsSpecialFolder(int32_t csidl) const
{
    return (csidl == FolderView::CsidlDrives && m_kind == Kind::Computer) ||
           (csidl == FolderView::CsidlNetwork && m_kind == Kind::Network);
}

FolderViewNode* FolderViewNode::CreateNewFolder(const QString& name, bool startEditing)
{
    FolderView* tree = view();
    // Virtual nodes and servers have no directory of their own on disk in which mkdir could work.
    // Volumes pass this test.
    if (!tree || !m_isFolder || m_path.startsWith(u"::") || m_kind == Kind::Server || !isPlainName(name))
        return nullptr;
    // The existing children must be read before mkdir. Read later, the listing would contain the
    // new folder too, and it would get a second node.
    tree->LoadChildren(this);
    const QString path = joinPath(m_path, name);
    // The process umask still reduces the mode. An existing file or folder of that name makes the
    // call fail, so no second node appears for it.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return nullptr;

    auto* node = new FolderViewNode(Kind::FileSystem, path, name, true);
    // A folder just made has nothing to list. Marking it loaded also keeps prepareNode from giving
    // it an expand arrow.
    node->m_loaded = true;
    tree->prepareNode(node);
    // editItem opens an editor only on an editable item, so the flag is set here whatever
    // m_allowRenaming says.
    if (startEditing)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Finds the place by the order listFolder uses: past the folders that do not sort after the
    // name, and before the first file. With folders "a2" and "a10", a new "a5" stops at index 1.
    int at = 0;
    while (at < childCount()) {
        const auto* sibling = static_cast<const FolderViewNode*>(child(at));
        if (!sibling->IsFolder() || collator.compare(name, sibling->DisplayName()) < 0)
            break;
        ++at;
    }
    insertChild(at, node);
    emit tree->OnAfterNodeAdd(node);
    // A handler of the signal may have deleted the node. indexOfChild compares the pointer without
    // reading through it, so it can be asked either way; the folder stays on disk.
    if (indexOfChild(node) < 0)
        return nullptr;
    setExpanded(true);
    tree->setCurrentItem(node);
    if (startEditing)
        tree->editItem(node, 0);
    return node;
}

void FolderViewNode::Delete()
{
    // The base destructor takes the item out of its tree and deletes its children, so pointers to
    // any node below are dead as well.
    delete this;
}

void FolderViewNode::setData(int column, int role, const QVariant& value)
{
    FolderView* tree = view();
    // An in-place editor writes with EditRole, whereas setText uses DisplayRole. Giving a node its
    // name in code therefore never touches the disk.
    if (tree && column == 0 && role == Qt::EditRole) {
        const QString newName = value.toString();
        // The disk goes first: if the rename is refused, the old text simply stays. Handlers of
        // OnAfterNodeRename see both the new path and the new text.
        if (newName == text(0) || !tree->renameNode(this, newName))
            return;
        QTreeWidgetItem::setData(column, role, value);
        emit tree->OnAfterNodeRename(this, newName);
        return;
    }
    // Has to be worked out before the base call, after which the stored value and the new one no
    // longer differ.
    const bool checkChanged = tree && column == 0 && role == Qt::CheckStateRole && value != data(0, role);
    QTreeWidgetItem::setData(column, role, value);
    if (checkChanged && tree->m_silentChecks == 0)
        emit tree->NodeChecked(this);
}

// Swaps the old prefix in the loaded subtree. Renaming "/a/old" to "/a/new" cuts 6 characters from
// "/a/old/x" and leaves "/x", giving "/a/new/x". Folders not yet loaded need nothing more, since
// they are listed from the new path later.
void FolderViewNode::rebasePath(const QString& newPath)
{
    const qsizetype oldLength = m_path.size();
    m_path = newPath;
    for (int i = 0; i < childCount(); ++i) {
        auto* node = static_cast<FolderViewNode*>(child(i));
        node->rebasePath(newPath + node->m_path.mid(oldLength));
    }
}

// --- FolderView -----------------------------------------------------------------------------

FolderView::FolderView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Connected before rebuild runs, because filling on expansion depends on this handler.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { LoadChildren(static_cast<FolderViewNode*>(item)); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // There is no current item once the tree is emptied, and nothing is reported then.
        if (current)
            emit OnAfterNodeSelect(static_cast<FolderViewNode*>(current));
    });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit NodeClick(static_cast<FolderViewNode*>(item)); });
    // Nobody outside can be connected yet, so the OnAfterNodeAdd signals of these first top nodes
    // reach no outside handler.
    rebuild();
}

void FolderView::SetVolumeSource(std::function<std::vector<FolderViewVolume>()> source)
{
    m_volumeSource = std::move(source);
    rebuild();
}

void FolderView::SetVirtualNodeNames(const QString& computerName, const QString& networkName)
{
    m_computerName = computerName;
    m_networkName = networkName;
    rebuild();
}

void FolderView::SetRootFolder(const QString& folder)
{
    // SelectNode compares paths as text, so the root takes the same cleaned form: "/data/x/"
    // becomes "/data/x".
    m_rootFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    // rebuild looks at the special root first, so a value left here would hide the folder.
    m_specialRoot = 0;
    rebuild();
}

bool FolderView::SetSpecialFolderAsRoot(int32_t csidl)
{
    // An unknown number leaves the current root and its nodes untouched.
    if (csidl != CsidlDrives && csidl != CsidlNetwork)
        return false;
    m_specialRoot = csidl;
    m_rootFolder.clear();
    rebuild();
    return true;
}

void FolderView::SetShowFiles(bool show)
{
    // A rebuild loses expansion, selection and check marks, so an unchanged setting must not cause
    // one.
    if (show == m_showFiles)
        return;
    m_showFiles = show;
    rebuild();
}

void FolderView::SetShowCheckBoxes(bool show)
{
    m_showCheckBoxes = show;
    // These nodes are already in the tree, so writing their first check state would emit
    // NodeChecked for each. Hiding the boxes erases the states; showing them again starts from
    // unchecked.
    ++m_silentChecks;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        prepareNode(static_cast<FolderViewNode*>(*it));
    --m_silentChecks;
}

void FolderView::SetAllowNodeRenaming(bool allow)
{
    m_allowRenaming = allow;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        prepareNode(static_cast<FolderViewNode*>(*it));
}

void FolderView::SetBorderStyle(int style)
{
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void FolderView::BeginUpdate()
{
    // The calls are not counted: after two BeginUpdate calls a single EndUpdate turns painting on
    // again.
    setUpdatesEnabled(false);
}

void FolderView::EndUpdate(bool redraw)
{
    setUpdatesEnabled(true);
    if (redraw)
        viewport()->update();
}

FolderViewNode* FolderView::SelectedNode() const
{
    QTreeWidgetItem* current = currentItem();
    return current && current->isSelected() ? static_cast<FolderViewNode*>(current) : nullptr;
}

FolderViewNode* FolderView::GetFirstItem() const
{
    return topLevelItemCount() > 0 ? static_cast<FolderViewNode*>(topLevelItem(0)) : nullptr;
}

FolderViewNode* FolderView::GetNextItem(const FolderViewNode* node) const
{
    if (!node)
        return nullptr;
    // A walk asks for the node after the one it got last: the kept iterator makes that O(1), where a
    // fresh iterator would search every sibling list on the way down.
    if (!m_walk || **m_walk != node)
        m_walk = std::make_unique<QTreeWidgetItemIterator>(const_cast<FolderViewNode*>(node));
    // Goes to children before siblings and includes collapsed nodes, but loads nothing. After the
    // last node the iterator holds null, which is returned as the end, and the next call with a
    // node makes a new iterator.
    ++*m_walk;
    return static_cast<FolderViewNode*>(**m_walk);
}

FolderViewNode* FolderView::SelectNode(const QString& path)
{
    const QString target = QDir::cleanPath(path);
    if (!target.startsWith(u'/'))
        return nullptr;

    // The deepest node the tree can start from: a top folder, a volume or a share.
    FolderViewNode* start = nullptr;
    // The longest path that holds the target wins. With volumes "/" and "/mnt/usb", the target
    // "/mnt/usb/a" starts at "/mnt/usb". On equal length the node seen first stays.
    auto consider = [&](FolderViewNode* node) {
        if ((node->NodeKind() == FolderViewNode::Kind::FileSystem || node->IsVolumeRoot()) &&
            isAncestorOrSelf(node->Path(), target) && (!start || node->Path().size() > start->Path().size()))
            start = node;
    };
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* top = static_cast<FolderViewNode*>(topLevelItem(i));
        consider(top);
        if (top->NodeKind() == FolderViewNode::Kind::Computer || top->NodeKind() == FolderViewNode::Kind::Network) {
            // Volumes and servers get nodes only when their parent is filled, so without this an
            // unopened Computer node would offer no start.
            LoadChildren(top);
            for (int c = 0; c < top->childCount(); ++c) {
                auto* child = static_cast<FolderViewNode*>(top->child(c));
                consider(child);
                // Shares lie two levels below the network node, under their server. Below a volume
                // this sees the folders loaded so far.
                for (int s = 0; s < child->childCount(); ++s)
                    consider(static_cast<FolderViewNode*>(child->child(s)));
            }
        }
    }
    if (!start)
        return nullptr;

    FolderViewNode* node = start;
    // Goes down one path component per round; node stays an ancestor of the target or the target
    // itself.
    while (node->Path() != target) {
        LoadChildren(node);
        const QString base = node->Path().endsWith(u'/') ? node->Path() : node->Path() + u'/';
        // From "/home" to "/home/u/docs" the base is "/home/", the rest is "u/docs", and its first
        // section gives "/home/u".
        const QString childPath = base + target.mid(base.size()).section(u'/', 0, 0);
        FolderViewNode* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            auto* child = static_cast<FolderViewNode*>(node->child(i));
            if (child->Path() == childPath)
                next = child;
        }
        if (!next) {
            // A dot-folder, or one made after the listing, has no node yet; if it exists on disk
            // it is added now.
            const QFileInfo info(childPath);
            // The walk ends at the deepest node it reached, and that one is selected. A caller
            // that needs the exact path has to compare Path() of the result.
            if (!info.isDir() && !(m_showFiles && info.exists()))
                break;
            next = addFileSystemChild(node, info.fileName(), info.isDir());
            if (!next)
                break;
        }
        node = next;
    }
    // Opens only the nodes above; the selected node keeps its own state.
    for (QTreeWidgetItem* above = node->parent(); above; above = above->parent())
        above->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
    return node;
}

void FolderView::LoadChildren(FolderViewNode* node)
{
    if (!node || node->m_loaded)
        return;
    // Set before filling, because filling emits signals and a handler that loads or expands this
    // node again would otherwise fill it twice. A folder that could not be read also counts as
    // loaded until the tree is rebuilt.
    node->m_loaded = true;
    switch (node->m_kind) {
    case FolderViewNode::Kind::FileSystem:
    case FolderViewNode::Kind::Volume: fillFolder(node); break;
    case FolderViewNode::Kind::Computer: fillComputer(node); break;
    case FolderViewNode::Kind::Network: fillNetwork(node); break;
    // fillNetwork adds the shares together with the server node.
    case FolderViewNode::Kind::Server: break;
    }
    // An unread folder shows an arrow on trust; now that its content is known, the arrow stays
    // only if there are children.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void FolderView::rebuild()
{
    // Deletes the nodes, so pointers callers kept from before become invalid.
    clear();
    auto addTop = [this](FolderViewNode* node) {
        prepareNode(node);
        addTopLevelItem(node);
        emit OnAfterNodeAdd(node);
    };
    if (m_specialRoot == CsidlDrives) {
        addTop(new FolderViewNode(FolderViewNode::Kind::Computer, ComputerPath, m_computerName, true));
    } else if (m_specialRoot == CsidlNetwork) {
        addTop(new FolderViewNode(FolderViewNode::Kind::Network, NetworkPath, m_networkName, true));
    } else if (!m_rootFolder.isEmpty()) {
        auto* root = new FolderViewNode(FolderViewNode::Kind::FileSystem, m_rootFolder,
                                        folderDisplayName(m_rootFolder), true);
        addTop(root);
        // Expanding triggers LoadChildren through the itemExpanded connection, so a chosen root
        // folder is listed at once, while the default top nodes wait.
        root->setExpanded(true);
    } else {
        const QString home = QDir::homePath();
        addTop(new FolderViewNode(FolderViewNode::Kind::FileSystem, home, folderDisplayName(home), true));
        addTop(new FolderViewNode(FolderViewNode::Kind::Computer, ComputerPath, m_computerName, true));
        addTop(new FolderViewNode(FolderViewNode::Kind::Network, NetworkPath, m_networkName, true));
    }
}

FolderViewNode* FolderView::addFileSystemChild(FolderViewNode* parent, const QString& name, bool isFolder)
{
    auto* node = new FolderViewNode(FolderViewNode::Kind::FileSystem, joinPath(parent->Path(), name), name, isFolder);
    prepareNode(node);
    parent->addChild(node);
    emit OnAfterNodeAdd(node);
    // Null tells the caller that a handler deleted the node again. The node was appended last,
    // outside the sort order.
    return parent->indexOfChild(node) >= 0 ? node : nullptr;
}

void FolderView::fillFolder(FolderViewNode* node)
{
    const std::vector<DirEntry> entries = listFolder(node->Path(), m_showFiles);
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(entries.size()));
    for (const DirEntry& entry : entries) {
        auto* child = new FolderViewNode(FolderViewNode::Kind::FileSystem, joinPath(node->Path(), entry.Name),
                                         entry.Name, entry.IsFolder);
        prepareNode(child);
        children.append(child);
    }
    // One insertion for the whole folder spares the view an update per entry, and handlers find
    // all siblings in place.
    node->addChildren(children);
    // A handler may delete the node it is told about; each node is touched only before its own signal.
    for (QTreeWidgetItem* child : children)
        emit OnAfterNodeAdd(static_cast<FolderViewNode*>(child));
}

void FolderView::fillComputer(FolderViewNode* node)
{
    for (const FolderViewVolume& volume : volumes()) {
        if (!volume.Server.isEmpty())
            continue;
        addVolumeNode(node, volume);
    }
}

void FolderView::addVolumeNode(FolderViewNode* parent, const FolderViewVolume& volume)
{
    // Without a label, "/media/usb" shows as "usb" and "/" as "/".
    const QString label = volume.Label.isEmpty() ? folderDisplayName(volume.MountPoint) : volume.Label;
    auto* child = new FolderViewNode(FolderViewNode::Kind::Volume, volume.MountPoint, label, true);
    prepareNode(child);
    parent->addChild(child);
    emit OnAfterNodeAdd(child);
}

void FolderView::fillNetwork(FolderViewNode* node)
{
    // Asked once, so that the servers and their shares come from the same list even if mounts
    // change meanwhile.
    const std::vector<FolderViewVolume> all = volumes();
    QStringList servers;
    // Keeps the order of first appearance: shares on a, b and a give the servers a and b, and a
    // later receives both of its shares.
    for (const FolderViewVolume& volume : all)
        if (!volume.Server.isEmpty() && !servers.contains(volume.Server))
            servers.append(volume.Server);
    for (const QString& server : servers) {
        auto* host = new FolderViewNode(FolderViewNode::Kind::Server, QStringLiteral("//") + server, server, true);
        // The shares are added right below, so a later expansion must not try to fill this node.
        host->m_loaded = true;
        prepareNode(host);
        node->addChild(host);
        emit OnAfterNodeAdd(host);
        // A handler may have deleted the server node, and nothing may be added below it then.
        if (node->indexOfChild(host) < 0)
            continue;
        for (const FolderViewVolume& volume : all) {
            if (volume.Server == server)
                addVolumeNode(host, volume);
        }
        host->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

// Works on new and existing nodes alike and can be repeated: flags are built from scratch, while a
// check state already present is kept. A new node has no view yet, so its first check state emits
// nothing.
void FolderView::prepareNode(FolderViewNode* node) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_showCheckBoxes)
        flags |= Qt::ItemIsUserCheckable;
    if (m_allowRenaming && node->m_kind == FolderViewNode::Kind::FileSystem && node->parent())
        flags |= Qt::ItemIsEditable;
    node->setFlags(flags);
    if (m_showCheckBoxes && !node->data(0, Qt::CheckStateRole).isValid())
        node->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    else if (!m_showCheckBoxes && node->data(0, Qt::CheckStateRole).isValid())
        node->setData(0, Qt::CheckStateRole, QVariant());
    // An unread folder gets an arrow without a look at the disk. Loaded nodes keep the policy they
    // have.
    if (!node->m_loaded)
        node->setChildIndicatorPolicy(node->m_isFolder ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool FolderView::renameNode(FolderViewNode* node, const QString& newName)
{
    // Top-level nodes, volumes, servers and the virtual nodes keep their names. A plain name also
    // means that a rename cannot move the item to another folder.
    if (node->m_kind != FolderViewNode::Kind::FileSystem || !node->parent() || !isPlainName(newName))
        return false;
    const QString folder = QFileInfo(node->Path()).path();
    const QString newPath = joinPath(folder, newName);
    // RENAME_NOREPLACE: a rename must never replace an existing file or empty folder.
    if (::renameat2(AT_FDCWD, QFile::encodeName(node->Path()).constData(), AT_FDCWD,
                    QFile::encodeName(newPath).constData(), RENAME_NOREPLACE) != 0)
        return false;
    // Reached only after the disk accepted the new name, so the paths in the tree never run ahead
    // of it.
    node->rebasePath(newPath);
    return true;
}

std::vector<FolderViewVolume> FolderView::volumes() const
{
    if (m_volumeSource)
        return m_volumeSource();
    // Without a source the tree still offers "/" as one local volume, and the empty server keeps
    // it out of the network node.
    return {FolderViewVolume{QStringLiteral("/"), QStringLiteral("/"), QString()}};
}
