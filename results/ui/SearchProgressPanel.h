#pragma once

#include "results/SearchPanelText.h"
#include "results/ui/ProgressPanel.h"
#include "search/ArchiveMembers.h"
#include "search/ComparisonView.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The result window's search panel picInfo: the walk's figures, the content comparison's labels,
// the buttons cancel, pause and skip (cmdStop 0, 1, 2) and the low-priority box. The buttons and
// the box only report their clicks; the window decides.
class SearchProgressPanel : public ProgressPanel, public ComparisonView, public ArchiveExtractionView {
    Q_OBJECT
public:
    explicit SearchProgressPanel(QWidget* parent = nullptr);

    QProgressBar* pbrGesamt;
    QLabel* lblProzent;
    QLabel* lblDauer;
    QLabel* lblGesamt;
    QLabel* lblAktuellerOrdner;
    QLabel* lblDups;
    QLabel* lblGruppen;
    QLabel* lblArchive;
    QLabel* lblVergleiche;
    QLabel* lblDatei1;
    QLabel* lblDatei2;
    QLabel* lblDateigroesse;
    QLabel* lblVergleichFortschritt;
    QLabel* lblFehlermeldung;
    std::array<QPushButton*, 3> cmdStop;
    QCheckBox* chkAnwendungspriorität;

    void ShowTexts(const SearchPanelTexts& texts);
    // The pause button while the pause holds ("Fortsetzen", bold) and after it ("Anhalten").
    void ShowPaused(bool paused);

    // ComparisonView
    void ShowPair(std::string_view path1, std::string_view path2, int64_t size1) override;
    void ShowProgress(int64_t done, int64_t total) override;
    void ShowIdle() override;
    // ArchiveExtractionView
    void ShowExtraction(const QString& message, int64_t size) override;
    void ShowExtractionProgress(const QString& percent) override;

signals:
    void stopClicked(int index);
    void lowPriorityClicked(bool checked);
};
