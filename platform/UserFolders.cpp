/*
 * Builds the list of ready-made source folders from a fixed table. Each row's folder number is
 * resolved to a path, and rows that resolve to one are appended with a translated label. The table
 * alone decides which folders are offered and in what order.
 */
#include "platform/UserFolders.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_FilesystemShell.h"

namespace {

// Ties a folder number to its label: the number finds the path and becomes the entry's key, and
// the text id goes to the translation together with the German label.
struct SpecialFolderRow {
    int32_t Csidl;
    int32_t TextId;
    const char16_t* GermanLabel;
};

// The order is the order of the menu and of the first-run source rows.
constexpr SpecialFolderRow SpecialFolderTable[] = {
    {z_Filesystem::CSIDL_PERSONAL, 1102, u"Eigene Dateien"},
    {z_Filesystem::CSIDL_MYDOCUMENTS, 2985, u"Dokumente"},
    {z_Filesystem::CSIDL_MYMUSIC, 1105, u"Eigene Musik"},
    {z_Filesystem::CSIDL_MYVIDEO, 1106, u"Eigene Videos"},
    {z_Filesystem::CSIDL_MYPICTURES, 1113, u"Eigene Bilder"},
    {z_Filesystem::CSIDL_COMMON_DOCUMENTS, 2986, u"Gemeinsame Dokumente"},
    {z_Filesystem::CSIDL_COMMON_MUSIC, 2987, u"Gemeinsame Musik"},
    {z_Filesystem::CSIDL_COMMON_VIDEO, 2988, u"Gemeinsame Videos"},
    {z_Filesystem::CSIDL_COMMON_PICTURES, 2989, u"Gemeinsame Bilder"},
};

}  // namespace

namespace modMain {

void GetAllSpecialFolders(SpecialFolderList& list, int32_t& count)
{
    ZxTrap("GetAllSpecialFolders", "modMain", [&] {
        // An empty path drops the row before its label is translated, so the result can be shorter
        // than the table.
        for (const SpecialFolderRow& row : SpecialFolderTable) {
            const QString path = z_Filesystem::xGetSystemFolderPathSH(row.Csidl);
            if (!path.isEmpty())
                list.append({QString::number(row.Csidl), z_Translate::TL(row.TextId, QString::fromUtf16(row.GermanLabel)),
                             path});
        }
    }, qsizetype(list.size()));
    // Entries already in the list are counted too: 2 present and 5 appended give 7.
    count = static_cast<int32_t>(list.size());
}

}  // namespace modMain
