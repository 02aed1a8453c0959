#pragma once

#include <cstdint>

// What the RAR helper process and the search say over their two pipes. The helper reads the
// archive from descriptor ArchiveFd and one command byte at a time from its standard input; it
// answers on its standard output with frames: a kind byte, a 32-bit length and that many bytes.
// During a test extraction it sends Data frames and waits after each for one acknowledgement byte.
namespace RarHelperProtocol {

constexpr int ArchiveFd = 3;

// Arguments of the helper: the open mode.
constexpr char ListArgument[] = "list";
constexpr char ExtractArgument[] = "extract";

enum Command : char {
    NextHeader = 'H',
    Skip = 'S',
    Test = 'T',
};

enum Acknowledgement : char {
    Continue = 'C',
    Stop = 'X',
};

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
    uint32_t NameLength = 0;
    uint32_t RedirNameLength = 0;
};

// Link kinds of a header's RedirType.
constexpr uint32_t RedirNone = 0;
constexpr uint32_t RedirHardLink = 4;
constexpr uint32_t RedirFileCopy = 5;

}  // namespace RarHelperProtocol
