#pragma once

#include <cstdint>
#include <string_view>

// The search panel's labels of the content comparison: the pair, the first file's size and the
// progress. Paths come as the engine holds them (UTF-8), so a run without a window converts nothing.
class ComparisonView {
public:
    virtual ~ComparisonView() = default;
    virtual void ShowPair(std::string_view path1, std::string_view path2, int64_t size1) = 0;
    // At most once per progress interval; the window words it (CompareProgressText).
    virtual void ShowProgress(int64_t done, int64_t total) = 0;
    // The comparison ended: the progress label shows "-".
    virtual void ShowIdle() = 0;
};

class NoComparisonView : public ComparisonView {
public:
    void ShowPair(std::string_view, std::string_view, int64_t) override {}
    void ShowProgress(int64_t, int64_t) override {}
    void ShowIdle() override {}
};
