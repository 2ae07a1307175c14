#pragma once
// Realistic Japanese address data for benchmarks and end-to-end runs: names with readings,
// addresses with postal codes, phones, mail, multi-line memos, some commas, some marked.
#include "store/record.h"

#include <QString>
#include <cstdint>

namespace benchdata {

// The i-th record of a deterministic stream (same seed, same record).
store::AddressRecord makeRecord(uint64_t seed, int i);

struct Generated
{
    int groups = 0;
    int records = 0;
};

// Writes `groupCount` groups of `perGroup` records into dataRoot (the data layout is created),
// with the store's own writer; about one entry in five is marked. Returns what was written.
Generated generateDataFolder(const QString &dataRoot, int groupCount, int perGroup, uint64_t seed = 1);

// What a plain writer must add to have its files on disk, the cheapest way: one sync of the file
// system of folder, then a flush of the folder.
void syncFolder(const QString &folder);

} // namespace benchdata
