// Writing and reading 10,000 record files with the store, against writing and reading the same
// bytes with plain file calls (open, write, close; open, read, close).
#include "bench/datagen.h"
#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/record.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The number of files each benchmark handles per iteration, and the period of the round counters
// in the write lambdas.
constexpr int kRecords = 10000;

// Built once, on the first call to fixture(): it writes every record file with the batch writer so
// the read benchmarks find files, then keeps the bytes read back so the raw benchmarks write
// exactly what the store wrote.
struct Fixture
{
    QTemporaryDir dir;
    std::vector<store::AddressRecord> records;
    std::vector<QString> paths;
    std::vector<QByteArray> nativePaths;
    std::vector<QByteArray> bytes;

    Fixture()
    {
        store::BatchWriter writer;
        for (int i = 0; i < kRecords; ++i) {
            records.push_back(benchdata::makeRecord(7, i));
            // Name1 ends with the record's index, so the 10,000 paths are distinct.
            paths.push_back(dir.path() + QStringLiteral("/■  ") + records.back()[store::Name1]);
            // The native file names are made here so that encoding them is never timed.
            nativePaths.push_back(QFile::encodeName(paths.back()));
            if (writer.full())
                writer.commit();
            writer.stage(paths.back(),
                         store::encodeCp932(store::joinedLines(store::recordLines(records.back()))).bytes);
        }
        // Commits the last partial batch so every file is on disk before it is read back below.
        writer.commit();
        for (const QString &path : paths) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            bytes.push_back(f.readAll());
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_StoreWrite(benchmark::State &state)
{
    // fixture() is called before the timed loop, so its one-time build never counts in a
    // measurement.
    Fixture &f = fixture();
    for (auto _ : state)
        for (int i = 0; i < kRecords; ++i)
            benchmark::DoNotOptimize(store::WriteRecordFile(f.paths[size_t(i)], f.records[size_t(i)]).ok());
    // Reports items as iterations × 10,000, so the output gives a per-file rate.
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RawWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        for (int i = 0; i < kRecords; ++i) {
            // O_TRUNC overwrites the fixture's existing files; no flush follows, so only the page
            // cache is written.
            const int fd = ::open(f.nativePaths[size_t(i)].constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            benchmark::DoNotOptimize(::write(fd, f.bytes[size_t(i)].constData(), size_t(f.bytes[size_t(i)].size())));
            ::close(fd);
        }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_StoreRead(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        for (int i = 0; i < kRecords; ++i)
            benchmark::DoNotOptimize(store::ReadRecordFile(f.paths[size_t(i)]));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RawRead(benchmark::State &state)
{
    Fixture &f = fixture();
    // Each file gets a single read of at most 16 KiB.
    char buf[16384];
    for (auto _ : state)
        for (int i = 0; i < kRecords; ++i) {
            const int fd = ::open(f.nativePaths[size_t(i)].constData(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, buf, sizeof buf));
            ::close(fd);
        }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// New files: the same bytes into an empty folder, as an import into an empty group writes them.
template <typename Write> void writeNew(benchmark::State &state, Write write)
{
    Fixture &f = fixture();
    // The names are built before the loop so that building them is not timed.
    const QString folder = f.dir.path() + QStringLiteral("/new");
    std::vector<QByteArray> natives;
    std::vector<QString> paths;
    for (int i = 0; i < kRecords; ++i) {
        paths.push_back(folder + QStringLiteral("/■  ") + f.records[size_t(i)][store::Name1]);
        natives.push_back(QFile::encodeName(paths.back()));
    }
    for (auto _ : state) {
        // Removing and remaking the folder is not timed; every round creates its files in an empty
        // folder rather than truncating old ones.
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        for (int i = 0; i < kRecords; ++i)
            write(natives[size_t(i)], paths[size_t(i)], f.bytes[size_t(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RawWriteNew(benchmark::State &state)
{
    writeNew(state, [](const QByteArray &native, const QString &, const QByteArray &bytes) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        ::close(fd);
    });
}

// Each file saved on its own, as a save of the editor: flushed, named, the folder flushed.
void BM_StoreWriteNew(benchmark::State &state)
{
    writeNew(state, [](const QByteArray &, const QString &path, const QByteArray &bytes) {
        benchmark::DoNotOptimize(store::writeFileSafely(path, bytes).ok());
    });
}

// The plain writes followed by one sync of the file system: the cheapest durable yardstick.
void BM_RawWriteNewSynced(benchmark::State &state)
{
    // n counts calls across all rounds, and each round makes exactly kRecords calls, so n reaches
    // 10,000, 20,000 and so on at each round's last file, which syncs the file system once per
    // round.
    writeNew(state, [n = 0](const QByteArray &native, const QString &, const QByteArray &bytes) mutable {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        if (++n % kRecords == 0)
            ::syncfs(fd);
        ::close(fd);
    });
}

// The same files as a bulk run writes them: the batch writer, one flush per batch.
void BM_StoreWriteNewBatch(benchmark::State &state)
{
    // One writer for each round: the folder is made afresh between rounds.
    auto writer = std::make_unique<store::BatchWriter>();
    // writer is captured by reference so it can be replaced; n marks each round's last file as in
    // the synced raw case.
    writeNew(state, [&writer, n = 0](const QByteArray &, const QString &path, const QByteArray &bytes) mutable {
        if (writer->full())
            writer->commit();
        benchmark::DoNotOptimize(writer->stage(path, bytes));
        // At each round's end the last partial batch is committed and a fresh writer is made for
        // the next round, whose folder will be removed and remade.
        if (++n % kRecords == 0) {
            writer->commit();
            writer = std::make_unique<store::BatchWriter>();
        }
    });
}

} // namespace

// Benchmarks run in the order they are registered.
BENCHMARK(BM_RawWriteNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWriteNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteNewSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWriteNewBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
