#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Reads a file of numbered text records: comma-separated fields, a field in double quotes may hold
// commas and ends at its closing quote. A record is three fields: the number (the digits at the start
// of the field), the German text, the translation. An empty field or one beginning with "#" where a
// record would begin is skipped alone; a record cut short by the end of the file is dropped.
// Hands each record to onRecord in file order; false when the file could not be opened or read.
bool ReadTextRecords(const QString& path,
                     const std::function<void(int32_t textId, const QString& german, const QString& translation)>& onRecord);
