#pragma once

#include "search/RarArchive.h"

#include <QString>
#include <cstdint>
#include <functional>

class MemberCopyFile;
class RunControl;

// Writes a RAR member's bytes into its copy as the library hands them over, shows the progress,
// lets events through and stops the library on cancel or when the copy refuses the bytes.
class RarCopySink : public RarDataSink {
  public:
    // `showProgress` receives the bytes done and the member's size after every block.
    RarCopySink(MemberCopyFile& copy, int64_t size, RunControl& control,
                std::function<void(double done, double total)> showProgress);

    bool OnData(const char* data, size_t length) override;
    bool LeaveArchive() const override;

    // Why a block could not be written; empty when every write succeeded.
    const QString& WriteError() const { return m_writeError; }

  private:
    MemberCopyFile& m_copy;
    RunControl& m_control;
    std::function<void(double, double)> m_showProgress;
    double m_done = 0;
    double m_total = 0;
    QString m_writeError;
};
