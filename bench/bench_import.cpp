// Importing 10,000 CSV rows into an empty group, against writing 10,000 record files of the same
// names and sizes with plain file calls (open, write, close). The import reads and parses the
// file, chooses each name against the group as it stands, writes every record safely (unnamed
// file, flushed once per batch, then named) and lists the group at its start and end.
#include "bench/datagen.h"
#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/textfile.h"
#include "tool/commandline.h"
#include "tool/csvlayout.h"
#include "tool/groupentries.h"
#include "tool/importer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 10000;

struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QString csv;
    QString importFolder;
    QString rawFolder;
    std::vector<QByteArray> rawPaths;
    std::vector<QByteArray> rawBytes;

    Fixture()
    {
        root = dir.path() + QLatin1Char('/');
        store::EnsureDataLayout(root, store::Layout::Tool);
        importFolder = store::GroupFolderPath(root, 1);
        rawFolder = store::GroupFolderPath(root, 2);
        QString text = tool::csvHeaderLine() + QLatin1String("\r\n");
        for (int i = 0; i < kRows; ++i)
            text += tool::csvRecordLine(benchdata::makeRecord(7, i)) + QLatin1String("\r\n");
        csv = dir.path() + QStringLiteral("/rows.csv");
        store::writeFileSafely(csv, store::encodeCp932(text).bytes);

        // The files the import writes, by a first import: the raw writes get the same names and bytes.
        runImport();
        const QStringList names = QDir(importFolder).entryList(QDir::Files);
        for (const QString &name : names) {
            QFile f(importFolder + QLatin1Char('/') + name);
            f.open(QIODevice::ReadOnly);
            rawBytes.push_back(f.readAll());
            rawPaths.push_back(QFile::encodeName(rawFolder + QLatin1Char('/') + name));
        }
    }

    void runImport()
    {
        QString sink;
        QTextStream out(&sink);
        tool::CommandLinePrompter prompter(tool::OnMatch::Number, out, out);
        tool::GroupEntries entries;
        const auto outcome = tool::runFileImport(importFolder, entries, csv, prompter, prompter);
        if (outcome.succeeded() != kRows)
            std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void emptyFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Every file written with open, write, close.
void plainWriteAll(const Fixture &f)
{
    for (size_t i = 0; i < f.rawPaths.size(); ++i) {
        const int fd = ::open(f.rawPaths[i].constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, f.rawBytes[i].constData(), size_t(f.rawBytes[i].size())));
        ::close(fd);
    }
}

void BM_RawWrite10k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(f.rawFolder);
        state.ResumeTiming();
        plainWriteAll(f);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The plain writes made durable the cheapest way: one sync of the file system at the end. The
// import flushes what it writes, so this is the fair yardstick for it; the plain writer above
// leaves its files in memory.
void BM_RawWrite10kSynced(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(f.rawFolder);
        state.ResumeTiming();
        plainWriteAll(f);
        benchdata::syncFolder(f.rawFolder);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same files through the store's batch writer alone (unnamed files, one flush per batch,
// then the names), the floor under any import that writes safely.
void BM_SafeWrite10k(benchmark::State &state)
{
    Fixture &f = fixture();
    std::vector<QString> paths;
    for (const QByteArray &p : f.rawPaths)
        paths.push_back(QFile::decodeName(p));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(f.rawFolder);
        state.ResumeTiming();
        store::BatchWriter writer;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (writer.full())
                writer.commit();
            benchmark::DoNotOptimize(writer.stage(paths[i], f.rawBytes[i]));
        }
        writer.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Import10k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(f.importFolder);
        state.ResumeTiming();
        f.runImport();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_RawWrite10k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawWrite10kSynced)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SafeWrite10k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import10k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
