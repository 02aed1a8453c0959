#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The sidecar of a saved result: the counters and set-up values its rows do not carry, one value a
// line, lines ended by CR LF, UTF-8. Texts stand in double quotes; a backslash, a double quote, a
// line break and a lone surrogate inside them are escaped (\\, \", \r, \n, \uXXXX), so no path can
// shift the lines after it.
struct SavedResultSidecar {
    // The source folders of a result: as many as the result window has folder commands for.
    static constexpr int MaxSourceFolders = 100;
    static constexpr int StoredCriteria = 7;

    int32_t DuplicateFiles = 0;
    int32_t SelectedFiles = 0;  // m_AnzDuplikateSelected
    int32_t GroupMode = 0;
    QStringList SourceFolders;
    QString Summary;            // ResultSummary
    std::array<uint8_t, StoredCriteria> Criteria{};
    int64_t DuplicateBytes = 0;
    int64_t SelectedBytes = 0;  // m_FilesizeSelected
    int32_t RecordCount = 0;    // rows of the row file, the root included

    QByteArray Format() const;
    // Every line is checked: numbers whole and in range, the checked counts within the totals, the
    // group mode 0 to 7, the folder count within bounds, texts quoted and escaped as written, seven
    // criteria digits. nullopt with error naming the first fault.
    static std::optional<SavedResultSidecar> Parse(const QByteArray& bytes, QString& error);

    bool operator==(const SavedResultSidecar&) const = default;
};
