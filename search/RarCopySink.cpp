/*
 * Passes each unpacked block to the copy, then reports progress and lets events run, so a cancel
 * is noticed within the same call.
 */
#include "search/RarCopySink.h"

#include "core/RunState.h"
#include "search/ArchiveMemberPath.h"
#include "search/RunControl.h"

RarCopySink::RarCopySink(MemberCopyFile& copy, int64_t size, RunControl& control,
                         std::function<void(double done, double total)> showProgress)
    : m_copy(copy), m_control(control), m_showProgress(std::move(showProgress)), m_total(static_cast<double>(size))
{
}

bool RarCopySink::OnData(const char* data, size_t length)
{
    if (!m_copy.Write(data, length, m_writeError))
        return false;
    m_done += static_cast<double>(length);
    m_showProgress(m_done, m_total);
    m_control.LetEventsThrough();
    // Tested after the events, as the cancel button's handler can only run during them. A pause or
    // skip lets the copy go on.
    return RunState != RunCancel;
}

bool RarCopySink::LeaveArchive() const
{
    return RunState == RunCancel;
}
