/*
 * Holds the fixed table of the option pages and looks pages up in it, by page number through the
 * position in the table and by command id through a search.
 */
#include "setup/OptionPage.h"

#include <algorithm>

const std::array<OptionPageInfo, OptionPageCount>& OptionPages()
{
    // Rows must stay in the order of the page numbers, because OptionPageOf uses the number as an
    // index.
    static const std::array<OptionPageInfo, OptionPageCount> pages = {{
        {PageSourceFolders, 5, 3931, "Quellordner", "sourcefolder.htm", {613, 449}, true},
        {PageOptions, 9, 3933, "Optionen", "options.htm", {513, 416}, false},
        {PageSearchOptions, 18, 3967, "Suchoptionen", "searchoptions.htm", {513, 490}, false},
        {PageFileFilter, 6, 3646, "Dateifilter", "filter_file.htm", {550, 433}, true},
        {PageFolderFilter, 7, 3647, "Ordnerfilter", "filter_folder.htm", {550, 433}, true},
        {PagePreviewLists, 8, 3648, "Dateivorschau", "filepreview.htm", {600, 374}, false},
        {PageSearchResults, 17, 3995, "Suchergebnisse", "", {427, 325}, false},
        {PageSearchCriteria, 4, 3932, "Suchmethode", "search.htm", {530, 515}, false},
        {PageProfiles, 19, 3985, "Profile", "", {499, 388}, false},
    }};
    return pages;
}

const OptionPageInfo& OptionPageOf(uint8_t page)
{
    // at() throws std::out_of_range for a number of 9 or more.
    return OptionPages().at(page);
}

int OptionPageOfCommand(int commandId)
{
    const auto& pages = OptionPages();
    // Command 18 finds the third row and so gives page 2.
    const auto found =
        std::find_if(pages.begin(), pages.end(), [&](const OptionPageInfo& p) { return p.CommandId == commandId; });
    return found == pages.end() ? -1 : found->Page;
}
