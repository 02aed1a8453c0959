#pragma once

#include "kit/TreeGridStore.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QIODevice;

// The row file of a saved result. Every record is a 32-bit length and its body; record 0 carries
// the magic "ZSR2", the format version, the record count and the cell keys before the root row's
// own fields, then come the groups, each followed by its files, collapsed ones included. A row keeps
// its level, check value, expansion, bold, text and back colours, its text and its cells, as values
// only: shown texts depend on the size unit and are rebuilt after loading.
namespace ResultRowCodec {

// Called after every row with the rows done and the total; true stops the loop.
using Step = std::function<bool(int64_t done, int64_t total)>;

enum class Outcome { Done, Stopped, Failed };

struct Result {
    Outcome outcome = Outcome::Done;
    int64_t rows = 0;          // rows written, or records read
    int64_t fileRows = 0;      // of those read: file rows, and the checked ones
    int64_t checkedFiles = 0;
    QString error;             // what was wrong with the data, when reading failed
};

// The cells a record carries, in the order of the key table; a row saves those it has.
const QStringList& CellKeys();

// Writes the top row and every row below it in tree order, through one buffer. Failed when the
// device refuses a write or the store holds a row deeper than a file row.
Result Write(TreeGridStore& store, QIODevice& out, const Step& step);

// Reads `records` records. The root record is checked and its row is `root` (made by the caller);
// the other rows are added below it. Every length, level, check value, key and value is checked
// against the data: on a failure the rows read until then stay and the caller clears the store.
Result Read(QIODevice& in, int64_t records, TreeGridStore& store, RowId root, const Step& step);

}  // namespace ResultRowCodec
