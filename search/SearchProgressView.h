#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The search panel's figures at one progress refresh; the window words them.
struct SearchProgress {
    int32_t percent = 0;  // of the files counted; the last one within 0 to 100
    int64_t comparisons = 0;
    int64_t elapsedSeconds = 0;  // since the search's StartTime
    int64_t filesChecked = 0;
    int64_t filesTotal = 0;
    int32_t duplicateFiles = 0;
    int64_t duplicatePercent = 0;  // of filesTotal
    int64_t duplicateBytes = 0;
    int64_t groups = 0;
};

// What the count and the walk show while they run. Folder paths come as the engine holds them
// (UTF-8), so a run without a window converts nothing.
class SearchProgressView {
public:
    virtual ~SearchProgressView() = default;
    // lblAktuellerOrdner: the folder being listed.
    virtual void ShowCurrentFolder(std::string_view folder) = 0;
    // lblArchive.
    virtual void ShowArchives(int64_t archives) = 0;
    // The panel's labels and bar, and the percentage before the window title.
    virtual void ShowProgress(const SearchProgress& progress) = 0;
    // The status bar's message pane.
    virtual void ShowStatus(const QString& text) = 0;
};

class NoSearchProgressView : public SearchProgressView {
public:
    void ShowCurrentFolder(std::string_view) override {}
    void ShowArchives(int64_t) override {}
    void ShowProgress(const SearchProgress&) override {}
    void ShowStatus(const QString&) override {}
};
