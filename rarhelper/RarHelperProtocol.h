#pragma once

#include <cstdint>

// What the RAR helper process and the search say over their two pipes. The helper reads commands
// from its standard input and answers on its standard output with frames: a kind byte, a 32-bit
// length and that many bytes. One helper serves one archive after another; it holds the archive
// open on descriptor ArchiveFd.
//
// Opened in ExtractMode, the helper waits for a Skip or Test per member and sends the next Header on
// its own after each Done (and after Opened), so a member costs one round trip; during a test it
// streams Data frames and stops when a Stop byte arrives (one that comes too late is ignored).
// Opened in ListMode or ScanMode, it goes through the whole archive by itself, with no round trip:
// Header, for a member it tests (ScanMode: a plain file member of at most the test limit) its Data
// frames, then the Done of its test or skip, the next Header, until a header fails or the archive
// ends. A tested member never gives more bytes than its header declares.
namespace RarHelperProtocol {

constexpr int ArchiveFd = 3;

enum Command : char {
    // Followed by the open mode, the 64-bit test limit (ScanMode), a 32-bit length and the
    // archive's path; answered by Opened. The archive open before is closed first.
    OpenArchive = 'A',
    Skip = 'S',
    Test = 'T',
    Stop = 'X',
};

constexpr char ListMode = 'L';
constexpr char ExtractMode = 'E';
constexpr char ScanMode = 'N';

enum FrameKind : char {
    Opened = 'O',  // int32 open result
    Header = 'E',  // HeaderFields, then the name and the link target, UTF-8
    Data = 'D',    // unpacked bytes of the member being tested
    Done = 'R',    // int32 result of a skip or a test
};

constexpr uint32_t FrameHeadSize = 5;

struct HeaderFields {
    int32_t Result = 0;
    int64_t UnpackedSize = 0;
    uint32_t FileTime = 0;
    uint32_t FileAttr = 0;
    uint32_t HostOS = 0;
    uint32_t Flags = 0;
    uint32_t RedirType = 0;
    uint32_t Tested = 0;  // ScanMode: the member's Data frames follow
    uint32_t NameLength = 0;
    uint32_t RedirNameLength = 0;
};

// Link kinds of a header's RedirType.
constexpr uint32_t RedirNone = 0;
constexpr uint32_t RedirHardLink = 4;
constexpr uint32_t RedirFileCopy = 5;

}  // namespace RarHelperProtocol
