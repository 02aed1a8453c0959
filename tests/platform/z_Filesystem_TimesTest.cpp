/*
 * Checks attribute words, date conversions and the copying of times and modes between files. The
 * first tests feed fixed values to pure conversions, with the offset passed in where possible, so
 * their results do not depend on the machine's time zone. The later ones work on real files in a
 * temporary folder and read the outcome back with LStat. Two tests change process-wide state, the
 * TZ variable and the data folder, and must put it back before they end, since other tests run in
 * the same process.
 */
#include "FsTestSupport.h"

#include "core/ProcessState.h"
#include "platform/z_Filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace z_Filesystem;
using namespace fs_test;

namespace {

// A LocalDateTime counts seconds, so subtracting the value for 1 January 1970 leaves Unix seconds.
// No time zone enters, because both operands are plain calendar values.
int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return MakeLocalDateTime(year, month, day, hour, minute, second) - MakeLocalDateTime(1970, 1, 1, 0, 0, 0);
}

}  // namespace

TEST(AttributeLetters, OrderBracketAndPrefix)
{
    // Letters follow the fixed order ASHRELTCOIP, not the order of the bits. 0x27 is 0x20 + 4 + 2
    // + 1 and gives four letters; 0x10 and 0x80 have none, which is why 0x7FB7 with its 13 bits
    // gives 11. The word -1 gives nothing although all its bits are set.
    const std::pair<int32_t, const char*> cases[] = {
        {0x27, "ASHR"}, {0x4421, "AREL"}, {0x2020, "AI"}, {0x80, ""}, {0x10, ""}, {-1, ""},
        {0x7FB7, "ASHRELTCOIP"}, {0x10000, ""}};
    for (const auto& [word, letters] : cases)
        EXPECT_EQ(xFormatFileAttribute(word, false, QStringLiteral("x")).toStdString(), letters) << word;
    // Prefix and angle brackets appear only in bracket mode and only if there is at least one
    // letter; the "x" passed above never shows up.
    EXPECT_EQ(xFormatFileAttribute(0x4421, true, QStringLiteral(" ")), " <AREL>");
    EXPECT_EQ(xFormatFileAttribute(0, true, QStringLiteral(" ")), "");
}

TEST(AttributeSynthesis, FromModeNameAndStatxAttributes)
{
    struct Case {
        uint32_t Mode;
        const char* Name;
        uint64_t StatxAttributes;
        bool MountRoot;
        uint32_t Expected;
    };
    // Hidden comes from a leading dot in the name, read-only from missing write permission or the
    // immutable flag. A mount root is recognised from either the statx bit or the separate
    // argument. Links get neither the archive nor the directory bit, and a fifo with nothing else
    // to report falls back to AttrNormal.
    const Case cases[] = {
        {S_IFREG | 0644, "file", 0, false, AttrArchive},
        {S_IFREG | 0444, "file", 0, false, AttrArchive | AttrReadOnly},
        {S_IFREG | 0644, ".profile", 0, false, AttrArchive | AttrHidden},
        {S_IFREG | 0644, "locked", STATX_ATTR_IMMUTABLE, false, AttrArchive | AttrReadOnly},
        {S_IFREG | 0644, "packed", STATX_ATTR_COMPRESSED, false, AttrArchive | AttrCompressed},
        {S_IFREG | 0644, "secret", STATX_ATTR_ENCRYPTED, false, AttrArchive | AttrEncrypted},
        {S_IFDIR | 0755, "dir", 0, false, AttrDirectory},
        {S_IFDIR | 0555, ".git", 0, false, AttrDirectory | AttrReadOnly | AttrHidden},
        {S_IFDIR | 0755, "mnt", 0, true, AttrDirectory | AttrReparsePoint},
        {S_IFDIR | 0755, "mnt", STATX_ATTR_MOUNT_ROOT, false, AttrDirectory | AttrReparsePoint},
        {S_IFLNK | 0777, "link", 0, false, AttrReparsePoint},
        {S_IFLNK | 0777, ".link", 0, false, AttrReparsePoint | AttrHidden},
        {S_IFIFO | 0644, "fifo", 0, false, AttrNormal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SynthesiseAttributes(c.Mode, QString::fromUtf8(c.Name), c.StatxAttributes, c.MountRoot), c.Expected)
            << c.Name << " " << std::oct << c.Mode;
}

TEST(LocalDates, ConversionWithAnInjectedOffset)
{
    LocalDateTime local = 0;
    ASSERT_TRUE(LocalDateFromUtc(UtcSeconds(2021, 6, 30, 12, 0, 0), 3600, local));
    EXPECT_EQ(local, MakeLocalDateTime(2021, 6, 30, 13, 0, 0));
    // A negative offset can move the date back across a year: 00:30 on 1 January becomes 23:30 on
    // 31 December.
    ASSERT_TRUE(LocalDateFromUtc(UtcSeconds(2021, 1, 1, 0, 30, 0), -3600, local));
    EXPECT_EQ(local, MakeLocalDateTime(2020, 12, 31, 23, 30, 0));
    ASSERT_TRUE(LocalDateFromUtc(-1, 0, local));
    EXPECT_EQ(local, MakeLocalDateTime(1969, 12, 31, 23, 59, 59));
    // Years 100 to 9999 are accepted, and the limit applies to the local result: 23:00 on the last
    // day of 9999 is in range as UTC but reaches year 10000 with one hour added.
    EXPECT_TRUE(LocalDateFromUtc(UtcSeconds(100, 1, 1, 0, 0, 0), 0, local));
    EXPECT_FALSE(LocalDateFromUtc(UtcSeconds(99, 12, 31, 23, 59, 59), 0, local));
    EXPECT_TRUE(LocalDateFromUtc(UtcSeconds(9999, 12, 31, 23, 59, 59), 0, local));
    EXPECT_FALSE(LocalDateFromUtc(UtcSeconds(9999, 12, 31, 23, 0, 0), 3600, local));
    // Adding the offset to these limits would overflow int64_t, so they have to be refused, not
    // wrapped round into a plausible date.
    EXPECT_FALSE(LocalDateFromUtc(INT64_MAX, 3600, local));
    EXPECT_FALSE(LocalDateFromUtc(INT64_MIN, -3600, local));

    EXPECT_EQ(ToQDateTime(MakeLocalDateTime(2021, 6, 30, 13, 0, 5)), QDateTime(QDate(2021, 6, 30), QTime(13, 0, 5)));
    // The failure date is itself a valid date, so callers recognise it only by comparing with
    // InvalidFileDate.
    EXPECT_EQ(ToQDateTime(InvalidFileDate), QDateTime(QDate(2070, 2, 9), QTime(20, 59, 59)));
    EXPECT_EQ(CurrentUtcOffset(), QDateTime::currentDateTime().offsetFromUtc());
}

// Agrees with ToQDateTime on ordinary days and on both days of a change of offset, the hour that a
// change skips included; a time of the hour a change repeats is one of its two instants (which one,
// the C library decides from its earlier calls).
TEST(LocalDates, ConverterAgreesWithQDateTimeAcrossOffsetChanges)
{
    // The old zone is kept for the end of the test. tzset makes the C library take over the
    // changed variable.
    const QByteArray zoneWas = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const LocalDateTime cases[] = {
        MakeLocalDateTime(2021, 1, 15, 10, 0, 0),  MakeLocalDateTime(2021, 1, 15, 23, 59, 59),
        MakeLocalDateTime(2021, 3, 28, 1, 59, 59), MakeLocalDateTime(2021, 3, 28, 2, 30, 0),
        MakeLocalDateTime(2021, 3, 28, 3, 0, 0),   MakeLocalDateTime(2021, 10, 31, 1, 30, 0),
        MakeLocalDateTime(2021, 10, 31, 3, 30, 0), MakeLocalDateTime(2021, 7, 1, 0, 0, 0),
        MakeLocalDateTime(1950, 7, 1, 12, 0, 0),   MakeLocalDateTime(2021, 7, 1, 12, 0, 0),
    };
    // One converter handles the whole list, which jumps between winter and summer, so anything it
    // keeps from one call must not spoil the next.
    LocalDateConverter converter;
    for (const LocalDateTime value : cases)
        EXPECT_EQ(converter.utcMs(value), ToQDateTime(value).toMSecsSinceEpoch()) << ToQDateTime(value).toString().toStdString();
    // Clocks go back from 3:00 to 2:00 on this day, so 2:30 happens twice: at 00:30 UTC in summer
    // time and at 01:30 UTC in winter time, 3,600,000 ms apart.
    const int64_t repeated = converter.utcMs(MakeLocalDateTime(2021, 10, 31, 2, 30, 0));
    EXPECT_TRUE(repeated == 1635640200000 || repeated == 1635643800000) << repeated;
    // A null array means the variable was not set at all, which differs from set but empty.
    if (zoneWas.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneWas);
    tzset();
}

TEST(LocalDates, AnInvalidFileTimeGivesTheFailureDateAndOneLogLine)
{
    QTemporaryDir dir;
    const QString oldDataFolder = Process().DataFolder;
    // Sends error.log into the temporary folder, where it is read back below. The old folder
    // returns before the ASSERT on opening the log, which could leave the test early.
    Process().DataFolder = dir.path();
    FindData data;
    // Year 10000 is one past the accepted range, while the write time is valid and loses its 750
    // ms. Only the first may write to the log, hence the count of 1.
    data.CreationTime = {UtcSeconds(10000, 3, 1, 0, 0, 0), 0};
    data.LastWriteTime = {UtcSeconds(2020, 5, 5, 5, 5, 5), 750'000'000};
    EXPECT_EQ(xGetCreationDateByWFD(data, QStringLiteral("future.txt")), InvalidFileDate);
    EXPECT_EQ(xGetLastWriteDateByWFD(data, QStringLiteral("future.txt")),
              MakeLocalDateTime(2020, 5, 5, 5, 5, 5) + CurrentUtcOffset())
        << "the offset in force now, fractions dropped";
    Process().DataFolder = oldDataFolder;

    QFile log(dir.filePath("error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("ungültiges Datum"), 1);
    EXPECT_TRUE(text.contains("Die Datei 'future.txt' besitzt ein ungültiges Datum. Error2: Y10000M3D1H"));
}

TEST(DosDates, ValidAndRejectedValues)
{
    // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day below.
    // The time packs hours from bit 11, minutes from bit 5 and seconds halved, so only even
    // seconds can be stored.
    const auto dosDate = [](int year, int month, int day) { return ((year - 1980) << 9) | (month << 5) | day; };
    const auto dosTime = [](int hour, int minute, int second) { return (hour << 11) | (minute << 5) | (second / 2); };
    const LocalDateTime rejected = MakeLocalDateTime(1601, 1, 1, 0, 0, 0);

    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 3, 1), dosTime(23, 59, 58)), MakeLocalDateTime(2009, 3, 1, 23, 59, 58));
    // Month 13 still fits its four bits and hour 24 its five, so such words can occur and have to
    // be rejected by value. The rejection result is 1 January 1601.
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 13, 1), 0), rejected);
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 2, 29), 0), rejected);
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2008, 2, 29), 0), MakeLocalDateTime(2008, 2, 29, 0, 0, 0));
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 3, 0), 0), rejected);
    // Packed by hand because the stored 30 stands for 60 seconds.
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 3, 1), (23 << 11) | (59 << 5) | 30), rejected) << "60 seconds";
    EXPECT_EQ(xDosDateTimeToDate(dosDate(2009, 3, 1), dosTime(24, 0, 0)), rejected);
    // Words from 0x8000 (years from 2044) arrive sign-extended from a signed 16-bit split.
    const int32_t signedWord = static_cast<int16_t>(dosDate(2050, 7, 4));
    ASSERT_LT(signedWord, 0);
    EXPECT_EQ(xDosDateTimeToDate(signedWord, static_cast<int16_t>(dosTime(12, 0, 0))),
              MakeLocalDateTime(2050, 7, 4, 12, 0, 0));
}

TEST(FileTimesFixture, CopyTimesAndModeOntoAReadOnlyTarget)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString target = dir.filePath("target");
    WriteFile(source);
    WriteFile(target);
    SetMode(source, 0640);
    SetMode(target, 0444);
    // utimensat takes the access time first and the modification time second. The odd nanoseconds
    // show whether the copy keeps more than whole seconds.
    const struct timespec times[2] = {{1'100'000'000, 5}, {1'300'000'000, 7}};
    ASSERT_EQ(utimensat(AT_FDCWD, Native(source).constData(), times, 0), 0);

    EXPECT_EQ(xCopyFileDate_W(source, target), "");
    const struct stat st = LStat(target);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'300'000'000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 7);
    EXPECT_EQ(st.st_atim.tv_sec, 1'100'000'000);
    // The mode travels along with the times, and the read-only target does not prevent either.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The prefix tells which side failed: FindFirstFile1 for the source, SetFileTime for the
    // target.
    EXPECT_EQ(xCopyFileDate_W(dir.filePath("missing"), target), "FindFirstFile1: #2 - No such file or directory");
    EXPECT_EQ(xCopyFileDate_W(source, dir.filePath("missing")), "SetFileTime: #2 - No such file or directory");
}

TEST(FileTimesFixture, CopyAttributesAndReadThem)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(".source");
    const QString target = dir.filePath("target");
    WriteFile(source);
    WriteFile(target);
    SetMode(source, 0400);
    SetMode(target, 0644);

    EXPECT_EQ(xCopyFileAttributeW(dir.filePath("missing"), target),
              "Die Attribute der Quelle '" + dir.filePath("missing") +
                  "' konnten nicht ermittelt werden: #2 - No such file or directory (xCopyFileAttributeW)");
    // A source that cannot be read leaves the target's mode as it was.
    EXPECT_EQ(LStat(target).st_mode & 07777, 0644u);
    EXPECT_EQ(xCopyFileAttributeW(source, dir.filePath("gone")),
              "Die Attribute des Ziels '" + dir.filePath("gone") +
                  "' konnten nicht geändert werden: #2 - No such file or directory (xCopyFileAttributeW)");
    EXPECT_EQ(xCopyFileAttributeW(source, target), "");
    EXPECT_EQ(LStat(target).st_mode & 07777, 0400u);

    // A link as the target is not changed, and neither is what it points to.
    WriteFile(dir.filePath("pointed-at"));
    SetMode(dir.filePath("pointed-at"), 0644);
    Symlink(dir.filePath("pointed-at"), dir.filePath("link"));
    // Changing the mode through the link would alter the file behind it, so a link is reported as
    // an error instead.
    EXPECT_TRUE(xCopyFileAttributeW(source, dir.filePath("link")).startsWith("Die Attribute des Ziels"));
    EXPECT_EQ(LStat(dir.filePath("pointed-at")).st_mode & 07777, 0644u);

    // Both files now have mode 0400, yet only the source is hidden: that attribute follows from
    // the dot in its name and cannot be copied with the mode.
    EXPECT_EQ(xGetFileAttributesWide(source), AttrArchive | AttrHidden | AttrReadOnly);
    EXPECT_EQ(xGetFileAttributesWide(target), AttrArchive | AttrReadOnly);
    EXPECT_EQ(xGetFileAttributesWide(dir.path()), static_cast<uint32_t>(AttrDirectory));
    // 0 means the attributes could not be read; an ordinary file yields at least one bit.
    EXPECT_EQ(xGetFileAttributesWide(dir.filePath("missing")), 0u);
}
