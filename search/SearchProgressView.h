#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The search panel's texts at one progress refresh.
struct SearchPanelTexts {
    int32_t Percent = 0;  // pbrGesamt
    QString Prozent;      // lblProzent, also put before the window title
    QString Vergleiche;   // lblVergleiche
    QString Dauer;        // lblDauer
    QString Gesamt;       // lblGesamt
    QString Dups;         // lblDups
    QString Gruppen;      // lblGruppen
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
    // The panel's labels and bar; the window title becomes Prozent, " - " and the window's caption.
    virtual void ShowPanel(const SearchPanelTexts& texts) = 0;
    // The status bar's message pane.
    virtual void ShowStatus(const QString& text) = 0;
};

class NoSearchProgressView : public SearchProgressView {
public:
    void ShowCurrentFolder(std::string_view) override {}
    void ShowArchives(int64_t) override {}
    void ShowPanel(const SearchPanelTexts&) override {}
    void ShowStatus(const QString&) override {}
};
