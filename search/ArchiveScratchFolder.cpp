#include "search/ArchiveScratchFolder.h"

#include "platform/z_System.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

std::unique_ptr<QTemporaryDir> MakeRunFolderBelow(const QString& parent)
{
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("run-XXXXXX")));
    if (!dir->isValid())
        return nullptr;
    return dir;
}

}  // namespace

ArchiveScratchFolder::ArchiveScratchFolder() = default;
ArchiveScratchFolder::~ArchiveScratchFolder() = default;

QString ArchiveScratchFolder::Prepare(const QString& configured)
{
    Remove();
    const QString parent = z_System::ReplaceSystemvariablen(configured.trimmed());
    m_dir = MakeRunFolderBelow(parent);
    if (!m_dir)
        m_dir = MakeRunFolderBelow(QStringLiteral("/tmp/ZXtemp"));
    return Path();
}

void ArchiveScratchFolder::Remove()
{
    m_dir.reset();  // QTemporaryDir removes its folder recursively, without following links
}

QString ArchiveScratchFolder::Path() const
{
    return m_dir ? m_dir->path() + u'/' : QString();
}
