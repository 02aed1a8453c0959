/*
 * Lets the user pick folders or files from a tree and leaves the result in m_Items. The
 * constructor builds and connects the controls; the m_ options are applied by Form_Activate at the
 * first show, so a caller has to set them before that. Selecting, clicking or renaming a node and
 * switching localized names rewrite txtPath, mostly through GetSelectedPath. cmdOK_Click then
 * turns either that text or the nodes of the tree into entries. If m_IniDatei is set, the window's
 * place is read at the first show and stored on OK and cancel.
 */
#include "dialogs/frmFileFolderDialog.h"

#include "controls/kxCommon/OleColor.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/ui/z_TranslateForm.h"
#include "core/z_Translate.h"
#include "dialogs/ChooserVolumes.h"
#include "dialogs/FolderChooserRules.h"
#include "kit/ui/FolderView.h"
#include "platform/z_Filesystem.h"
#include "platform/ui/z_Window.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr char Module[] = "frmFileFolderDialog";
constexpr char IniSection[] = "frmFileFolderDialog";
// The design size of the client area, 4950 x 5235 twips.
constexpr int DesignWidth = 330;
constexpr int DesignHeight = 349;

QPushButton* makeButton(const QString& text, const char* name, const char* tag, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(z_Translate::TagProperty, QString::fromLatin1(tag));
    return button;
}

// The default passed is an empty text, not "0", which keeps a missing key distinct from a stored
// zero.
std::optional<int> iniNumber(const QString& file, const char* key)
{
    return StoredValue::wholeNumber(
        modMain::GetSettings(QString::fromLatin1(IniSection), QString::fromLatin1(key), QString(), file));
}

}  // namespace

frmFileFolderDialog::frmFileFolderDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(Module));
    setFont(QFont(QStringLiteral("Tahoma")));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    fvwOrdner = new FolderView(this);
    fvwOrdner->setObjectName(QStringLiteral("fvwOrdner"));
    fvwOrdner->SetVolumeSource(&ChooserVolumes::ReadVolumes);
    fvwOrdner->SetVirtualNodeNames(z_Translate::TL(4911, QStringLiteral("Computer")),
                                   z_Translate::TL(4912, QStringLiteral("Netzwerk")));

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setProperty(z_Translate::TagProperty, QStringLiteral("-T-"));

    chkUseLocalizedNames = new QCheckBox(QStringLiteral("Lokalisierten Ordnernamen verwenden"), this);
    chkUseLocalizedNames->setObjectName(QStringLiteral("chkUseLocalizedNames"));
    chkUseLocalizedNames->setProperty(z_Translate::TagProperty, QStringLiteral("1T-"));

    lblTasteSTRG = new QLabel(QStringLiteral("Taste STRG = Auswahl aller Unterordner oder Dateien"), this);
    lblTasteSTRG->setObjectName(QStringLiteral("lblTasteSTRG"));
    lblTasteSTRG->setProperty(z_Translate::TagProperty, QStringLiteral("3562T-"));

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    cmdNeu = makeButton(QStringLiteral("&Neuen Ordner erstellen"), "cmdNeu", "2165T-", picButtons);
    cmdOK = makeButton(QStringLiteral("&OK"), "cmdOK", "2163T-", picButtons);
    cmdAbbrechen = makeButton(QStringLiteral("&Abbrechen"), "cmdAbbrechen", "2164T-", picButtons);
    // Enter creates a folder at first; cmdNeu_Click takes this role away from the button after its
    // first use.
    cmdNeu->setDefault(true);

    auto* buttons = new QHBoxLayout(picButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(cmdNeu);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 7, 5);
    layout->setSpacing(5);
    layout->addWidget(fvwOrdner, 1);
    layout->addWidget(txtPath);
    layout->addWidget(chkUseLocalizedNames);
    layout->addWidget(lblTasteSTRG);
    layout->addWidget(picButtons);

    // The chooser hands its own background (the system's button face) to the translated controls.
    z_Translate::TranslateForm(this, static_cast<int32_t>(OleColors::ButtonFace), -1);
    resize(DesignWidth, DesignHeight);
    // The design size set just before also becomes the smallest size the user can drag the window
    // to.
    setMinimumSize(size());

    m_Items.Clear();
    // A starting state only: Form_Activate sets the checkboxes again from m_Checkboxes.
    fvwOrdner->SetShowCheckBoxes(true);
    fvwOrdner->SetBorderStyle(0);

    connect(cmdNeu, &QPushButton::clicked, this, &frmFileFolderDialog::cmdNeu_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmFileFolderDialog::cmdOK_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmFileFolderDialog::cmdAbbrechen_Click);
    // clicked is sent for user action only, so setting the box from code does not rewrite txtPath.
    connect(chkUseLocalizedNames, &QCheckBox::clicked, this, &frmFileFolderDialog::chkUseLocalizedNames_Click);
    auto showPath = [this](FolderViewNode* node) { txtPath->setText(GetSelectedPath(node)); };
    // Both signals lead to the same slot, so a click refreshes the path text as well as a change
    // of selection does.
    connect(fvwOrdner, &FolderView::OnAfterNodeSelect, this, showPath);
    connect(fvwOrdner, &FolderView::NodeClick, this, showPath);
    connect(fvwOrdner, &FolderView::OnAfterNodeRename, this, &frmFileFolderDialog::fvwOrdner_OnAfterNodeRename);
    connect(fvwOrdner, &FolderView::OnAfterNodeAdd, this, &frmFileFolderDialog::fvwOrdner_OnAfterNodeAdd);
    connect(fvwOrdner, &FolderView::NodeChecked, this, &frmFileFolderDialog::fvwOrdner_NodeChecked);
}

// The flag limits Form_Activate to the first show. A second run would put another dot before the
// file filter, turning ".txt" into "..txt", and would reset the tree and the window's place.
void frmFileFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

// Applies the caller's options to the controls and the tree. m_SpecialFolder comes first: if it is
// not 0, the window caption, the root folder and the preset folder are ignored.
void frmFileFolderDialog::Form_Activate()
{
    fvwOrdner->BeginUpdate();
    ZxTrap("Form_Activate", Module, [&] {
        if (!m_IniDatei.isEmpty())
            Init_Fensterposition(m_IniDatei);
        // cmdOK_Click reads nothing but the text box while m_TextBox is set, so the checked nodes
        // would be lost if both options stayed on.
        if (m_Checkboxes)
            m_TextBox = false;
        lblTasteSTRG->setVisible(m_ShowCTRLkeyInfo);
        txtPath->setVisible(m_TextBox);
        chkUseLocalizedNames->setVisible(m_ShowUseLocalizedNames);
        fvwOrdner->SetAllowNodeRenaming(m_AllowRename);
        // The filter becomes a lower-case ending, "TXT" turning into ".txt", and an empty one
        // switches filtering off. This is settled before SetShowFiles, because
        // fvwOrdner_OnAfterNodeAdd reads both values for each node added.
        if (!m_DateifilterText.isEmpty())
            m_DateifilterText = u'.' + m_DateifilterText.toLower();
        else
            m_DateifilterAktiv = false;
        fvwOrdner->SetShowFiles(m_ShowFiles);
        fvwOrdner->SetShowCheckBoxes(m_Checkboxes);
        cmdNeu->setEnabled(m_CreateFoldersAllowed);

        if (m_SpecialFolder != 0) {
            fvwOrdner->SetSpecialFolderAsRoot(m_SpecialFolder);
            setWindowTitle(z_Translate::TL(3269, QStringLiteral("Computer auswählen...")));
        } else {
            if (!m_WindowCaption.isEmpty())
                setWindowTitle(m_WindowCaption);
            else if (m_ShowFiles)
                setWindowTitle(z_Translate::TL(2166, QStringLiteral("Datei auswählen...")));
            else
                setWindowTitle(z_Translate::TL(2167, QStringLiteral("Ordner auswählen...")));
            // Without a root folder the tree keeps its own root and the first drives node is
            // opened. With m_OrdnervorgabeIsRoot the preset folder becomes the root further down,
            // and m_RootOrdner is not used.
            if (!m_OrdnervorgabeIsRoot) {
                if (m_RootOrdner.isEmpty()) {
                    for (FolderViewNode* node = fvwOrdner->GetFirstItem(); node; node = fvwOrdner->GetNextItem(node)) {
                        if (node->IsSpecialFolder(FolderView::CsidlDrives)) {
                            node->SetExpanded(true);
                            break;
                        }
                    }
                } else {
                    fvwOrdner->SetRootFolder(m_RootOrdner);
                }
            }
            if (!m_Ordnervorgabe.isEmpty()) {
                if (m_OrdnervorgabeIsRoot)
                    fvwOrdner->SetRootFolder(m_Ordnervorgabe);
                // The root has to be in place before the selection, since it decides which part of
                // the file system the tree shows.
                fvwOrdner->SelectNode(m_Ordnervorgabe);
                txtPath->setText(GetSelectedPath(fvwOrdner->SelectedNode()));
            }
        }
    });
    // Placed outside the trapped body, so that BeginUpdate gets its counterpart even when the body
    // ends early.
    fvwOrdner->EndUpdate(true);
}

// Collects the nodes from the given one up to the root, the given node first, each with its path
// and its display name. SelectedPathText builds the text from this chain and the state of the
// checkbox. A null node simply gives an empty chain.
QString frmFileFolderDialog::GetSelectedPath(const FolderViewNode* node) const
{
    return ZxTrap("GetSelectedPath", Module, [&] {
        std::vector<FolderChooserRules::PathNode> chain;
        for (const FolderViewNode* at = node; at; at = at->Parent())
            chain.push_back({at->Path(), at->DisplayName(), at->IsVolumeRoot()});
        return FolderChooserRules::SelectedPathText(chain, chkUseLocalizedNames->isChecked());
    });
}

void frmFileFolderDialog::cmdNeu_Click()
{
    ZxTrap("cmdNeu_Click", Module, [&] {
        FolderViewNode* selected = fvwOrdner->SelectedNode();
        if (!selected)
            return;
        // The name is chosen against the disk by the predicate, not against the nodes in the tree.
        const QString name = FolderChooserRules::NewFolderName(
            selected->Path(), z_Translate::TL(2361, QStringLiteral("Neuer Ordner")),
            [](const QString& path) { return z_Filesystem::xExistFolder_W(path); });
        FolderViewNode* created = selected->CreateNewFolder(name, true);
        // Both flags must go: a button with autoDefault becomes the default again as soon as it
        // has the focus. Without them, pressing Enter again does not create a further folder.
        cmdNeu->setDefault(false);
        cmdNeu->setAutoDefault(false);
        if (created)
            txtPath->setText(GetSelectedPath(created));
    });
}

// Fills m_Items from one of three sources: the text box, the checked nodes, or the first selected
// node that qualifies. The dialog is accepted even if nothing was found, so the caller must be
// ready for an empty list.
void frmFileFolderDialog::cmdOK_Click()
{
    ZxTrap("cmdOK_Click", Module, [&] {
        m_Items.Clear();
        if (m_TextBox) {
            // The text is taken as typed, without a check that the path exists.
            if (!txtPath->text().isEmpty())
                m_Items.Add(txtPath->text());
        } else {
            bool anyChecked = false;
            // When files are shown, only nodes that are not folders count. Otherwise the text must
            // be a drive or UNC path, and a node directly below the network node is turned down.
            auto qualifies = [this](const FolderViewNode* node, const QString& text) {
                const FolderViewNode* parent = node->Parent();
                const bool belowNetwork = parent && parent->Path() == FolderView::NetworkPath;
                return !text.isEmpty() && ((!node->IsFolder() && m_ShowFiles) ||
                                           (z_Window::IsDriveOrUNCPath(text) && !belowNetwork && !m_ShowFiles));
            };
            for (FolderViewNode* node = fvwOrdner->GetFirstItem(); node; node = fvwOrdner->GetNextItem(node)) {
                if (m_Checkboxes) {
                    if (!node->Checked())
                        continue;
                    // Noted before the node is tested. If the user checked only nodes that do not
                    // qualify, the list stays empty instead of being filled with the selected node
                    // below.
                    anyChecked = true;
                    const QString text = GetSelectedPath(node);
                    if (qualifies(node, text))
                        m_Items.Add(text);
                } else if (node->Selected()) {
                    const QString text = GetSelectedPath(node);
                    if (qualifies(node, text)) {
                        m_Items.Add(text);
                        break;
                    }
                }
            }
            const FolderViewNode* selected = fvwOrdner->SelectedNode();
            // A fallback with a looser test: it asks for the folder attribute, or for a file when
            // files are shown, and does not look at the form of the path. A node directly below
            // the network node, refused by qualifies, can therefore still be taken here.
            if (m_Items.Count() == 0 && !anyChecked && selected &&
                ((selected->Attributes(FolderView::FolderAttribute) != 0 && !m_ShowFiles) ||
                 (!selected->IsFolder() && m_ShowFiles))) {
                const QString text = GetSelectedPath(selected);
                if (!text.isEmpty())
                    m_Items.Add(text);
            }
        }
        // Stored before accept, while the dialog is still on screen with its current geometry.
        if (!m_IniDatei.isEmpty())
            FensterpositionSpeichern(m_IniDatei);
        accept();
    });
}

// Empties the list as well, so a caller that reads m_Items without looking at the dialog's result
// finds no entries.
void frmFileFolderDialog::cmdAbbrechen_Click()
{
    ZxTrap("cmdAbbrechen_Click", Module, [&] {
        m_Items.Clear();
        if (!m_IniDatei.isEmpty())
            FensterpositionSpeichern(m_IniDatei);
        reject();
    });
}

void frmFileFolderDialog::chkUseLocalizedNames_Click()
{
    ZxTrap("chkUseLocalizedNames_Click", Module, [&] {
        if (const FolderViewNode* selected = fvwOrdner->SelectedNode())
            txtPath->setText(GetSelectedPath(selected));
    });
}

// Builds the text from the parent and newName, so it does not depend on the path the node itself
// holds at this moment. The slash is added only where it is missing: "/home/a" and "b" give
// "/home/a/b", "/" and "b" give "/b".
void frmFileFolderDialog::fvwOrdner_OnAfterNodeRename(FolderViewNode* node, const QString& newName)
{
    node->SetSelected(true);
    fvwOrdner->setFocus();
    const QString parentText = GetSelectedPath(node->Parent());
    txtPath->setText(parentText.endsWith(u'/') ? parentText + newName : parentText + u'/' + newName);
}

// Folders are kept whatever their name, as the files below them could not be reached otherwise.
// The node must not be used after Delete.
void frmFileFolderDialog::fvwOrdner_OnAfterNodeAdd(FolderViewNode* node)
{
    if (m_DateifilterAktiv && !node->IsFolder() &&
        !node->Path().endsWith(m_DateifilterText, Qt::CaseInsensitive))
        node->Delete();
}

// With the control key held down the new state is passed on to the nodes below; without it only
// the clicked node changes.
void frmFileFolderDialog::fvwOrdner_NodeChecked(FolderViewNode* node)
{
    ZxTrap("NodeChecked", Module, [&] {
        if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
            CheckAllNodes(node);
    });
}

// Copies the node's state, checked or not, to its children and on down through their children. The
// node itself is left as it is.
void frmFileFolderDialog::CheckAllNodes(const FolderViewNode* node)
{
    ZxTrap("CheckAllNodes", Module, [&] {
        const bool checked = node->Checked();
        // By index: stepping by NextSibling searches the sibling list on every step.
        for (int i = 0; i < node->Children(); ++i) {
            // The cast is not checked at run time, so the children of a node must themselves be
            // FolderViewNode objects.
            auto* child = static_cast<FolderViewNode*>(node->child(i));
            child->SetChecked(checked);
            if (child->Children() > 0)
                CheckAllNodes(child);
        }
    });
}

// Divides 1440 twips per inch by the screen's dpi and rounds: 96 dpi gives 15, 144 gives 10, 192
// gives 8. Callers divide by the result, hence the lower bound of 1.
int frmFileFolderDialog::twipsPerPixel() const
{
    const QScreen* where = screen();
    const double dpi = where ? where->logicalDotsPerInch() : 96.0;
    return std::max(1, static_cast<int>(1440.0 / dpi + 0.5));
}

// The stored values are twips, so the current size and the screen are converted to twips for
// RestoredPlacement, and its answer is turned back into pixels. Without a screen, 1024 x 768
// pixels are assumed.
void frmFileFolderDialog::Init_Fensterposition(const QString& sIniDatei)
{
    ZxTrap("Init_Fensterposition", Module, [&] {
        const int tpp = twipsPerPixel();
        const QScreen* where = screen();
        const QSize screenPixels = where ? where->size() : QSize(1024, 768);
        const FolderChooserRules::Placement placement = FolderChooserRules::RestoredPlacement(
            iniNumber(sIniDatei, "MainL"), iniNumber(sIniDatei, "MainT"), iniNumber(sIniDatei, "MainW"),
            iniNumber(sIniDatei, "MainH"), size() * tpp, screenPixels * tpp);
        resize(placement.Width / tpp, placement.Height / tpp);
        // Wayland does not let a window place itself: there only the size is restored.
        if (QGuiApplication::platformName() != u"wayland")
            move(placement.Left / tpp, placement.Top / tpp);
    }, sIniDatei);
}

// Twips keep the place comparable between resolutions: a left edge of 200 pixels at 96 dpi is
// stored as 3000 and read back as 300 pixels at 144 dpi.
void frmFileFolderDialog::FensterpositionSpeichern(const QString& sIniDatei)
{
    ZxTrap("FensterpositionSpeichern", Module, [&] {
        const int tpp = twipsPerPixel();
        const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        // Position and size come from different rectangles to match the restoring calls: move
        // places the frame, while resize sets the area inside it. Storing the frame's size would
        // make the window grow by its borders each time. A minimized or maximized window stores
        // its normal geometry instead.
        const QRect rect = state != 0 ? normalGeometry() : QRect(frameGeometry().topLeft(), size());
        const QString section = QString::fromLatin1(IniSection);
        modMain::StoreSettings(section, QStringLiteral("MainWindowState"), QString::number(state), sIniDatei);
        modMain::StoreSettings(section, QStringLiteral("MainL"), QString::number(rect.left() * tpp), sIniDatei);
        modMain::StoreSettings(section, QStringLiteral("MainT"), QString::number(rect.top() * tpp), sIniDatei);
        modMain::StoreSettings(section, QStringLiteral("MainW"), QString::number(rect.width() * tpp), sIniDatei);
        modMain::StoreSettings(section, QStringLiteral("MainH"), QString::number(rect.height() * tpp), sIniDatei);
    }, sIniDatei);
}
