#include "search/RarArchive.h"

#include "platform/FindData.h"
#include "platform/z_Filesystem.h"

#include <QStringView>
#include <cwchar>
#include <vector>

#define _UNIX
#include <unrar/dll.hpp>

namespace {

constexpr uint32_t HostUnix = 3;
constexpr uint32_t DosAttributeBits = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
constexpr unsigned int CommentBufferSize = 16384;
constexpr size_t NameCapacity = 2048;  // wide characters of an archive name the library keeps

std::string Utf8OfWide(const wchar_t* text, size_t capacity)
{
    const size_t length = wcsnlen(text, capacity);
    return QString::fromWCharArray(text, static_cast<qsizetype>(length)).toStdString();
}

}  // namespace

int32_t RarEntry::Attributes() const
{
    if (HostOS == HostUnix) {
        const QString name = QString::fromStdString(Name);
        return static_cast<int32_t>(SynthesiseAttributes(FileAttr, QStringView(name).mid(name.lastIndexOf(u'/') + 1), 0, false));
    }
    const uint32_t dos = FileAttr & DosAttributeBits;
    return static_cast<int32_t>(dos != 0 ? dos : AttrNormal);
}

RarArchive::RarArchive(const QString& path, OpenMode mode)
{
    std::wstring name = path.toStdWString();
    // The library cuts longer names to its buffer, which could open another file.
    if (name.size() >= NameCapacity) {
        m_openResult = ERAR_EOPEN;
        return;
    }
    std::vector<char> comment(CommentBufferSize);
    RAROpenArchiveDataEx data{};
    data.ArcNameW = name.data();
    data.OpenMode = mode;
    data.CmtBuf = comment.data();
    data.CmtBufSize = CommentBufferSize;
    // Set before the open, so a password asked for encrypted headers is refused too.
    data.Callback = &RarArchive::Callback;
    data.UserData = reinterpret_cast<LPARAM>(this);
    m_handle = RAROpenArchiveEx(&data);
    m_openResult = static_cast<int>(data.OpenResult);
    if (m_openResult == 0 && !m_handle)
        m_openResult = ERAR_EOPEN;
    if (m_openResult != 0 && m_handle) {
        RARCloseArchive(m_handle);
        m_handle = nullptr;
    }
}

RarArchive::~RarArchive()
{
    if (m_handle)
        RARCloseArchive(m_handle);
}

int RarArchive::ReadHeader(RarEntry& entry)
{
    auto header = std::make_unique<RARHeaderDataEx>();
    const int result = RARReadHeaderEx(m_handle, header.get());
    if (result != 0)
        return result;
    entry.Name = Utf8OfWide(header->FileNameW, std::size(header->FileNameW));
    entry.Size = z_Filesystem::xGetFileSizeByValues(static_cast<int32_t>(header->UnpSize),
                                                   static_cast<int32_t>(header->UnpSizeHigh));
    entry.FileTime = header->FileTime;
    entry.FileAttr = header->FileAttr;
    entry.HostOS = header->HostOS;
    entry.IsFolder = (header->Flags & RHDF_DIRECTORY) != 0;
    entry.IsLink = header->RedirType != 0;
    entry.IsContinuation = (header->Flags & RHDF_SPLITBEFORE) != 0;
    entry.IsEncrypted = (header->Flags & RHDF_ENCRYPTED) != 0;
    return 0;
}

int RarArchive::Skip()
{
    return RARProcessFileW(m_handle, RAR_SKIP, nullptr, nullptr);
}

int RarArchive::ExtractTo(RarDataSink& sink)
{
    m_sink = &sink;
    const int result = RARProcessFileW(m_handle, RAR_TEST, nullptr, nullptr);
    m_sink = nullptr;
    return result;
}

int RarArchive::Callback(unsigned int message, long userData, long p1, long p2)
{
    auto* archive = reinterpret_cast<RarArchive*>(userData);
    switch (message) {
    case UCM_CHANGEVOLUME:
    case UCM_CHANGEVOLUMEW:
    case UCM_NEEDPASSWORD:
    case UCM_NEEDPASSWORDW:
        return -1;
    case UCM_PROCESSDATA:
        if (!archive->m_sink)
            return 1;
        return archive->m_sink->OnData(reinterpret_cast<const char*>(p1), static_cast<size_t>(p2)) ? 1 : -1;
    default:
        return 0;
    }
}
