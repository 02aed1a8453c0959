#pragma once

#include "preview/FilePreview.h"
#include "preview/ThumbnailHost.h"
#include "results/ui/frmDuplikateSuchen.h"
#include "search/ArchiveMemberCopies.h"

// What the preview reads of the result window: the row to show (an archive member copied out), the
// pane's state and command 1; the status bar and busy mode of a member's extraction; and what the
// thumbnail grid needs of the pane.
class frmDuplikateSuchen::PreviewHooks : public PreviewHost, public MemberCopyView, public ThumbnailHost {
public:
    explicit PreviewHooks(frmDuplikateSuchen& window) : m_window(window) {}

    Row previewRow(bool extract) override;
    void Report_ShowTumbnails() override;
    void ForgetThumbnailGroup() override;
    void focusGrid() override;
    bool paneVisible() const override;
    void setPaneVisible(bool visible) override;
    void invertPreviewCommand() override;
    void setWaitCursor(bool on) override;

    void ShowStatus(const QString& text) override;
    void ShowProgressBar(int percent) override;
    void HideProgressBar() override;
    void DisableControls() override;
    void EnableControls() override;

    void BildLöschen() override;
    void ShowPreviewControl(QWidget* view) override;
    QString ThumbnailSizeText() const override;
    QString StatusText() const override;

private:
    // The member's readable copy (cached in "tmppath"), or empty when it cannot be made.
    QString memberCopy(RowId row, int64_t archive);

    frmDuplikateSuchen& m_window;
};
