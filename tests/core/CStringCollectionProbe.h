#pragma once

#include "core/CStringCollection.h"

#include <string>

// Reads the collection's internals for the tests: its node capacity and the violations of its
// invariants (order slots, stored positions, tree order, red-black rules, parent links).
struct CStringCollectionProbe {
    static int32_t Capacity(const CStringCollection& c);
    // Empty when every invariant holds, else the first violation found.
    static std::string Check(const CStringCollection& c);
};
