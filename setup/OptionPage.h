#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

// The main window's option pages picOptionen(0..8), by index.
enum OptionPage : uint8_t {
    PageSourceFolders = 0,
    PageOptions = 1,
    PageSearchOptions = 2,
    PageFileFilter = 3,
    PageFolderFilter = 4,
    PagePreviewLists = 5,
    PageSearchResults = 6,
    PageSearchCriteria = 7,
    PageProfiles = 8,
};
inline constexpr int OptionPageCount = 9;

// What the window knows of a page: the command that shows it, its caption, its help topic (none
// for pages 6 and 8) and its design size in pixels at 96 dpi, which is the least it gets.
struct OptionPageInfo {
    OptionPage Page;
    int CommandId;
    int32_t TextId;
    const char* Caption;
    const char* HelpTopic;
    QSize DesignSize;
    // Pages 0, 3 and 4 stretch to the container's width and take its height.
    bool Stretches;
};

const std::array<OptionPageInfo, OptionPageCount>& OptionPages();
const OptionPageInfo& OptionPageOf(uint8_t page);
// The page a command id shows; -1 for any other id.
int OptionPageOfCommand(int commandId);
