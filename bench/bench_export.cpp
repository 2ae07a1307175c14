// Exporting a group of 10,000 entries to one CSV file, against `cat` of the group's files into
// one file: the same reads (open, read, close for each file, in the group's list order) and one
// write of everything read.
#include "bench/datagen.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tool/exporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 10000;

struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QString group;
    QString out;
    std::vector<QByteArray> paths;

    Fixture()
    {
        root = dir.path() + QLatin1Char('/');
        benchdata::generateDataFolder(root, 1, kRecords);
        group = store::GroupFolderPath(root, 0);
        out = dir.path() + QStringLiteral("/out.csv");
        for (const QString &name : store::ListGroupFolder(group))
            paths.push_back(QFile::encodeName(group + QLatin1Char('/') + name));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CatGroup10k(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray out = QFile::encodeName(f.out);
    std::vector<char> all;
    char buf[65536];
    for (auto _ : state) {
        all.clear();
        for (const QByteArray &p : f.paths) {
            const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
            for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;)
                all.insert(all.end(), buf, buf + got);
            ::close(fd);
        }
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, all.data(), all.size()));
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Export10k(benchmark::State &state)
{
    Fixture &f = fixture();
    tool::ProgressSink progress;
    for (auto _ : state) {
        const tool::ExportOutcome outcome = tool::exportGroupToCsv(f.group, tool::ExportMode::All, f.out, progress);
        if (!outcome.ok() || outcome.exported != kRecords)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Export10kUtf8(benchmark::State &state)
{
    Fixture &f = fixture();
    tool::ProgressSink progress;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tool::exportGroupToCsv(f.group, tool::ExportMode::All, f.out, progress, tool::CsvEncoding::Utf8).ok());
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

BENCHMARK(BM_CatGroup10k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Export10k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Export10kUtf8)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
