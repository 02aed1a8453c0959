#pragma once

#include "core/ProcessState.h"

// Counts the errors reported through the error path while it lives.
class ErrorCapture {
public:
    int32_t Count() const { return Process().ErrorCount - m_start; }

private:
    int32_t m_start = Process().ErrorCount;
};
