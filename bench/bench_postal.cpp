// The built-in postal code table: opening it (what the first use costs), a lookup by code, the
// reverse lookup of an address, and the search the panel runs at every keystroke; with the heap
// the table takes (opening it copies nothing; the first search builds the folded address text).
#include "links/postal/postaltable.h"

#include <QResource>

#include <benchmark/benchmark.h>
#include <malloc.h>

using links::postal::PostalTable;

namespace {

// Reads the built-in table's image from the Qt resource, uncompressed; each benchmark calls it
// once before its timed loop, so the copy is not timed.
QByteArray image()
{
    QResource resource(QStringLiteral(":/marbello/postal/jp-postal.bin"));
    return resource.uncompressedData();
}

// Bytes the glibc allocator currently has handed out, so a difference of two readings is the heap
// taken between them.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_PostalOpen(benchmark::State &state)
{
    const QByteArray bytes = image();
    // Read once before the loop; `after` is read inside each iteration while that iteration's
    // table is still alive, so the counter is the heap one open table holds.
    const size_t before = heapInUse();
    size_t after = before;
    for (auto _ : state) {
        auto table = PostalTable::open(bytes);
        benchmark::DoNotOptimize(table.get());
        after = heapInUse();
    }
    state.counters["heap_bytes"] = double(after - before);
    state.counters["image_bytes"] = double(bytes.size());
}
BENCHMARK(BM_PostalOpen)->Unit(benchmark::kMillisecond);

// The first search of a run: opening plus building the folded text the search scans.
void BM_PostalOpenAndFirstSearch(benchmark::State &state)
{
    const QByteArray bytes = image();
    size_t heap = 0;
    for (auto _ : state) {
        // Read afresh each iteration, so the counter is the heap held after opening plus one
        // search; the last iteration's figure is the one reported.
        const size_t before = heapInUse();
        auto table = PostalTable::open(bytes);
        benchmark::DoNotOptimize(table->search(QStringLiteral("丸の内"), 200));
        heap = heapInUse() - before;
    }
    state.counters["heap_bytes"] = double(heap);
}
BENCHMARK(BM_PostalOpenAndFirstSearch)->Unit(benchmark::kMillisecond);

const PostalTable &warmTable()
{
    // Runs once per process: one throwaway search with a limit of 1 builds the folded text, so
    // every lookup and search benchmark below times a warm table.
    static const PostalTable *t = [] {
        const PostalTable *table = PostalTable::builtIn();
        table->search(QStringLiteral("x"), 1);
        return table;
    }();
    return *t;
}

void BM_PostalCodeLookup(benchmark::State &state)
{
    const PostalTable &t = warmTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.addressesForCode(QStringLiteral("〒100-0001")));
}
BENCHMARK(BM_PostalCodeLookup)->Unit(benchmark::kMicrosecond);

void BM_PostalCodeLookupSeveral(benchmark::State &state)
{
    const PostalTable &t = warmTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.addressesForCode(QStringLiteral("260-0822")));
}
BENCHMARK(BM_PostalCodeLookupSeveral)->Unit(benchmark::kMicrosecond);

void BM_PostalReverseLookup(benchmark::State &state)
{
    const PostalTable &t = warmTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.codeForAddress(QStringLiteral("東京都千代田区丸の内2-4-1")));
}
BENCHMARK(BM_PostalReverseLookup)->Unit(benchmark::kMicrosecond);

// An address that starts below the prefecture level.
void BM_PostalReverseLookupNoPrefecture(benchmark::State &state)
{
    const PostalTable &t = warmTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.codeForAddress(QStringLiteral("奥多摩町氷川1")));
}
BENCHMARK(BM_PostalReverseLookupNoPrefecture)->Unit(benchmark::kMicrosecond);

// Each BENCHMARK_CAPTURE below runs this body with its own text; 200 caps the results, as the
// panel does.
void BM_PostalSearch(benchmark::State &state, const QString &text)
{
    const PostalTable &t = warmTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.search(text, 200));
}
BENCHMARK_CAPTURE(BM_PostalSearch, town, QStringLiteral("丸の内"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostalSearch, two_words, QStringLiteral("千代田 丸の内"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostalSearch, prefecture_200_shown, QStringLiteral("東京都"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostalSearch, no_match, QStringLiteral("存在しない町"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostalSearch, code_prefix, QStringLiteral("100-00"))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
