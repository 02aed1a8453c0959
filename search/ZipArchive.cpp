/*
 * Lists and unpacks ZIP archives through libzip. Open checks the file and hands its descriptor to
 * libzip; Count and Entry then turn directory records into ZipEntry values, Find maps an inner
 * path to an index, and Extract streams the entry at that index into a MemberCopyFile. They share
 * the one handle in m_zip, which also holds libzip's last error, so a failure has to be read
 * before the next call on the archive.
 */
#include "search/ZipArchive.h"

#include "platform/FindData.h"
#include "platform/z_Filesystem.h"
#include "search/ArchiveMemberPath.h"

#include <QStringView>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <zip.h>

namespace {

constexpr zip_uint16_t NtfsExtraField = 0x000A;
constexpr int64_t FileTimeTicksPerSecond = 10'000'000;
constexpr int64_t FileTimeEpochToUnix = 11'644'473'600;
constexpr uint32_t DosAttributeBits = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;

ZxFailure FailureOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to `error`, so it is copied into the QString before zip_error_fini releases
    // it.
    ZxFailure failure{code, QString::fromUtf8(zip_error_strerror(&error))};
    zip_error_fini(&error);
    return failure;
}

ZxFailure FailureOf(zip_error_t* error)
{
    return {zip_error_code_zip(error), QString::fromUtf8(zip_error_strerror(error))};
}

LocalDateTime LocalFromUtc(int64_t utcSeconds)
{
    LocalDateTime local = 0;
    // The offset of today is applied to every date, so a summer file listed in winter shows the
    // winter offset.
    if (!z_Filesystem::LocalDateFromUtc(utcSeconds, z_Filesystem::CurrentUtcOffset(), local))
        return z_Filesystem::InvalidFileDate;
    return local;
}

uint64_t LittleEndian(const zip_uint8_t* bytes, int count)
{
    uint64_t value = 0;
    // Starts at the highest byte, which comes last: the bytes 34 12 give 0x12, then 0x12 << 8 |
    // 0x34 = 0x1234.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The creation time of the NTFS extra field (reserved word, then tag 1 with three FILETIMEs).
bool NtfsCreationTime(const zip_uint8_t* field, zip_uint16_t length, int64_t& utcSeconds)
{
    // Skips the 4 reserved bytes, then needs 4 more for a tag and its size. In a field of 32 bytes
    // the tag is at 4, its data at 8, and 8 + 24 just reaches the end.
    for (zip_uint16_t at = 4; at + 4 <= length;) {
        const auto tag = static_cast<uint16_t>(LittleEndian(field + at, 2));
        const auto size = static_cast<uint16_t>(LittleEndian(field + at + 2, 2));
        at += 4;
        // A size that runs past the field ends the search, so nothing is read beyond `length` and
        // `at` cannot wrap.
        if (at + size > length)
            return false;
        if (tag == 1 && size >= 24) {
            // The three times are 8 bytes each, in the order modification, access, creation, hence
            // offset 16.
            const auto ticks = static_cast<int64_t>(LittleEndian(field + at + 16, 8));
            // FILETIME counts 100 ns ticks from 1601: 116444736000000000 ticks are 11644473600 s,
            // which gives 0, the start of 1970.
            utcSeconds = ticks / FileTimeTicksPerSecond - FileTimeEpochToUnix;
            return true;
        }
        at += size;
    }
    return false;
}

// The name of a compression method, for the member that libzip cannot unpack.
QString MethodName(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_STORE: return QStringLiteral("stored");
    case ZIP_CM_DEFLATE: return QStringLiteral("Deflate");
    case ZIP_CM_DEFLATE64: return QStringLiteral("Deflate64");
    case ZIP_CM_BZIP2: return QStringLiteral("BZIP2");
    case ZIP_CM_LZMA: return QStringLiteral("LZMA");
    case 93: return QStringLiteral("Zstandard");
    case ZIP_CM_XZ: return QStringLiteral("XZ");
    case 97: return QStringLiteral("WavPack");
    case ZIP_CM_PPMD: return QStringLiteral("PPMd");
    default: return QStringLiteral("unknown");
    }
}

}  // namespace

ZxResult<ZipArchive> ZipArchive::Open(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the fstat below
    // then rejects it. The check is made on the descriptor, so it concerns the very file that
    // libzip reads.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return FailureOfCode(ZIP_ER_OPEN);
    }
    // The flag was only needed for opening; reads go on in the normal blocking mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = 0;
    zip* archive = zip_fdopen(fd, ZIP_RDONLY, &error);
    if (!archive) {
        // libzip owns the descriptor only after a successful zip_fdopen, so it is closed here on
        // failure and nowhere else afterwards.
        close(fd);
        return FailureOfCode(error);
    }
    return ZipArchive(archive);
}

// The source is left with a null handle, so its destructor does not discard the archive a second
// time.
ZipArchive::ZipArchive(ZipArchive&& other) noexcept : m_zip(std::exchange(other.m_zip, nullptr))
{
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

ZxFailure ZipArchive::LastFailure() const
{
    return FailureOf(zip_get_error(m_zip));
}

int64_t ZipArchive::Count() const
{
    // A moved-from archive counts as empty, which also keeps the loop in Find from running.
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

ZxResult<ZipEntry> ZipArchive::Entry(int64_t index) const
{
    // A negative index becomes a huge unsigned one, which libzip refuses as out of range.
    const auto at = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, at, 0, &st) != 0)
        return LastFailure();
    ZipEntry entry;
    entry.Name = st.name ? st.name : "";
    // libzip sets a bit in `valid` for each member it could fill; the others must not be read as
    // values.
    entry.Size = (st.valid & ZIP_STAT_SIZE) ? static_cast<int64_t>(st.size) : 0;
    entry.Modified = (st.valid & ZIP_STAT_MTIME) ? LocalFromUtc(st.mtime) : z_Filesystem::InvalidFileDate;
    // Stands unless the NTFS field below exists and holds a creation time.
    entry.Created = entry.Modified;
    zip_uint16_t length = 0;
    if (const zip_uint8_t* field = zip_file_extra_field_get_by_id(m_zip, at, NtfsExtraField, 0, &length, ZIP_FL_CENTRAL)) {
        int64_t created = 0;
        if (NtfsCreationTime(field, length, created))
            entry.Created = LocalFromUtc(created);
    }
    entry.IsFolder = !entry.Name.empty() && (entry.Name.back() == '/' || entry.Name.back() == '\\');

    zip_uint8_t opsys = 0;
    zip_uint32_t external = 0;
    zip_file_get_external_attributes(m_zip, at, 0, &opsys, &external);
    // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal
    // 120777, a symbolic link.
    const uint32_t mode = external >> 16;
    const QString name = QString::fromUtf8(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
    // Without a slash lastIndexOf gives -1, so the part starts at 0 and is the whole name.
    const QStringView lastPart = QStringView(name).mid(name.lastIndexOf(u'/') + 1);
    if (opsys == ZIP_OPSYS_UNIX && mode != 0) {
        entry.IsLink = S_ISLNK(mode);
        entry.Attributes = static_cast<int32_t>(SynthesiseAttributes(mode, lastPart, 0, false));
    } else {
        // Only the four bits of DosAttributeBits pass; whether the entry is a folder is told by
        // IsFolder alone.
        const uint32_t dos = external & DosAttributeBits;
        entry.Attributes = static_cast<int32_t>(dos != 0 ? dos : AttrNormal);
    }
    return entry;
}

ZxResult<int64_t> ZipArchive::Find(const std::string& innerPath) const
{
    const int64_t count = Count();
    for (int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
        // The name is compared first because Entry does much more work; it runs only for a
        // matching name.
        if (!name || MemberName::Parse(name).InnerPath() != innerPath)
            continue;
        // A folder, a link or an unreadable entry of that name does not end the search; a later
        // file of the same name can still be found.
        if (const ZxResult<ZipEntry> entry = Entry(i); entry && !entry->IsFolder && !entry->IsLink)
            return i;
    }
    return FailureOfCode(ZIP_ER_NOENT);
}

ZxResult<void> ZipArchive::Extract(int64_t index, MemberCopyFile& copy,
                                   const std::function<void(int64_t)>& progress) const
{
    struct FileCloser {
        void operator()(zip_file_t* file) const { zip_fclose(file); }
    };
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        // Taken before zip_stat_index, which could replace the error stored in the archive.
        ZxFailure failure = LastFailure();
        zip_stat_t st;
        zip_stat_init(&st);
        // Only an unsupported method gets the addition, for example " (Deflate64, method 9)".
        if (failure.number == ZIP_ER_COMPNOTSUPP && zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) == 0
            && (st.valid & ZIP_STAT_COMP_METHOD))
            failure.text += QStringLiteral(" (%1, method %2)").arg(MethodName(st.comp_method)).arg(st.comp_method);
        return failure;
    }
    char buffer[65536];
    int64_t done = 0;
    QString copyError;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        // Read errors are kept in the open member, not in the archive, so LastFailure would not
        // show them.
        if (got < 0)
            return FailureOf(zip_file_get_error(file.get()));
        if (got == 0)
            break;
        if (!copy.Write(buffer, static_cast<size_t>(got), copyError))
            return ZxFailure{ZIP_ER_WRITE, copyError};
        done += got;
        if (progress)
            progress(done);
    }
    // Reached only when the whole member was read and written; the error returns above leave the
    // copy without Finish.
    if (!copy.Finish(copyError))
        return ZxFailure{ZIP_ER_WRITE, copyError};
    return {};
}
