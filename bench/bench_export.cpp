// Exporting a group of 10,000 entries to one CSV file, against `cat` of the group's files into
// one file: the same reads (open, read, close for each file, in the group's list order) and one
// write of everything read.
#include "bench/datagen.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tool/exporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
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

// The first export of a group whose 1,000 files are of the older layout (twelve lines, the memo's
// line breaks as ";", and two more lines): each file is rewritten in the current layout as it is read. The files
// are written back in the older layout, and flushed, between rounds.
void BM_ExportOlderLayout1k(benchmark::State &state)
{
    constexpr int kOlder = 1000;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    store::EnsureDataLayout(root, store::Layout::Tool);
    const QString group = store::GroupFolderPath(root, 0);
    const QString out = dir.path() + QStringLiteral("/out.csv");
    std::vector<QByteArray> paths;
    std::vector<QByteArray> bytes;
    for (int i = 0; i < kOlder; ++i) {
        const store::AddressRecord r = benchdata::makeRecord(3, i);
        QStringList lines;
        for (int f = store::PostalCode; f < store::Data2; ++f)
            lines.append(store::withoutLineBreaks(r[f]));
        lines.append(QString(r[store::Memo1]).replace(QLatin1String("\r\n"), QLatin1String(";")));
        lines.append(r[store::Data3]); // what an older file holds after its twelve lines
        lines.append(QString());
        paths.push_back(QFile::encodeName(group + QStringLiteral("/■  ") + r[store::Name1] + QString::number(i)));
        bytes.push_back(store::encodeCp932(store::joinedLines(lines)).bytes);
    }
    tool::ProgressSink progress;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < paths.size(); ++i) {
            const int fd = ::open(paths[i].constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            benchmark::DoNotOptimize(::write(fd, bytes[i].constData(), size_t(bytes[i].size())));
            ::close(fd);
        }
        benchdata::syncFolder(group);
        state.ResumeTiming();
        const tool::ExportOutcome outcome = tool::exportGroupToCsv(group, tool::ExportMode::All, out, progress);
        if (!outcome.ok() || outcome.exported != kOlder) {
            std::fprintf(stderr, "%s %d\n", qPrintable(outcome.error), outcome.exported);
            std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOlder);
}

} // namespace

BENCHMARK(BM_ExportOlderLayout1k)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CatGroup10k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Export10k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Export10kUtf8)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
