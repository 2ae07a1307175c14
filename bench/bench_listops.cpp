// The list operations on the generated data, each against the plain cost it must stay near:
// - reading the 10,000 record files of one group once (open, read, close) against building the
//   sorted view of that group and running the conditional check over it;
// - a keyword search that finds nothing across 60 groups of 1,000 entries against
//   `grep -rlF` with the same keyword over the same folder (LC_ALL=C), started from here.
// Every figure is wall-clock time (grep runs in a child process).
#include "bench/datagen.h"
#include "bench/silentdoubles.h"
#include "listops/keyword.h"
#include "listops/marks.h"
#include "listops/search.h"
#include "listops/searchreader.h"
#include "listops/sort.h"
#include "store/datafolder.h"
#include "store/recordnames.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBigGroup = 10000;
constexpr int kGroups = 60;
constexpr int kPerGroup = 1000;
const QString kNoMatch = QStringLiteral("zqxjv");

using benchdata::SilentDesktop;
using benchdata::SilentPrompter;

// One group of 10,000 entries (group 0 of its own data folder).
struct BigGroup
{
    QTemporaryDir dir;
    QString root;
    listops::GroupView view;
    std::vector<QByteArray> nativePaths;

    BigGroup()
    {
        root = dir.path() + QLatin1Char('/');
        benchdata::generateDataFolder(root, 1, kBigGroup, 11);
        view.dataRoot = root;
        view.group = 0;
        view.reread();
        for (const QString &name : view.fileG)
            nativePaths.push_back(QFile::encodeName(store::EntryPath(root, 0, name)));
    }
};

BigGroup &bigGroup()
{
    static BigGroup g;
    return g;
}

// 60 groups of 1,000 entries.
struct ManyGroups
{
    QTemporaryDir dir;
    QString root;
    ManyGroups()
    {
        root = dir.path() + QLatin1Char('/');
        benchdata::generateDataFolder(root, kGroups, kPerGroup, 5);
    }
};

ManyGroups &manyGroups()
{
    static ManyGroups g;
    return g;
}

size_t readAll(const std::vector<QByteArray> &paths)
{
    size_t total = 0;
    char buf[16384];
    for (const QByteArray &p : paths) {
        const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got <= 0)
                break;
            total += size_t(got);
        }
        ::close(fd);
    }
    return total;
}

void BM_Read10000FilesOnce(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(g.nativePaths));
    state.SetItemsProcessed(state.iterations() * kBigGroup);
}

// The same files read by name relative to the group folder, as the list operations read them.
void BM_EntryReaderOnly(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    for (auto _ : state) {
        listops::EntryReader reader(store::GroupFolderPath(g.root, 0));
        size_t total = 0;
        for (const QString &name : g.view.fileG)
            if (const auto bytes = reader.read(name))
                total += size_t(bytes->size());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kBigGroup);
}

// Re-reading FileG (the group listing), which the check operations end with.
void BM_ListGroupFolder10000(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    for (auto _ : state)
        benchmark::DoNotOptimize(store::ListGroupFolder(store::GroupFolderPath(g.root, 0)).size());
    state.SetItemsProcessed(state.iterations() * kBigGroup);
}

void BM_BuildSortedView(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    const listops::SortChoice choice{int(state.range(0)), listops::KeyKind::Number};
    for (auto _ : state) {
        listops::GroupView view = g.view;
        benchmark::DoNotOptimize(listops::BuildSortedView(view, choice, QStringLiteral("x")).empty);
    }
    state.SetItemsProcessed(state.iterations() * kBigGroup);
}

// The marks already agree with the condition (settled by one run before timing): every
// iteration reads and decides for all 10,000 entries, renames nothing, and re-reads FileG.
void BM_ConditionalCheckSettled(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    SilentPrompter prompter;
    const int position = int(state.range(0));
    QString keyword = QStringLiteral("東京都");
    listops::GroupView view = g.view;
    listops::ConditionalCheck(view, position, keyword, prompter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(listops::ConditionalCheck(view, position, keyword, prompter).renamed);
    }
    state.SetItemsProcessed(state.iterations() * kBigGroup);
    state.counters["renamed_per_run"] = 0;
}

// Two conditions in turn, so each run renames the entries whose mark flips (about a fifth of
// the group): reads, decisions and the renames together.
void BM_ConditionalCheckRenaming(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    SilentPrompter prompter;
    listops::GroupView view = g.view;
    QString keywords[2] = {QStringLiteral("東京都"), QStringLiteral("大阪府")};
    int turn = 0;
    long renamed = 0;
    for (auto _ : state) {
        renamed += listops::ConditionalCheck(view, 3, keywords[turn], prompter).renamed;
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kBigGroup);
    state.counters["renamed_per_run"] = double(renamed) / double(state.iterations());
}

void BM_KeywordSearchNoMatch60Groups(benchmark::State &state)
{
    ManyGroups &g = manyGroups();
    SilentPrompter prompter;
    SilentDesktop desktop;
    listops::GroupView view;
    view.dataRoot = g.root;
    view.group = 0;
    view.reread();
    for (auto _ : state) {
        const auto out = listops::KeywordSearch(view, 0, kGroups, kNoMatch, true, prompter, desktop);
        if (out.status != listops::SearchOutcome::Status::Finished)
            state.SkipWithError("the keyword was found");
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}

void BM_GrepNoMatch60Groups(benchmark::State &state)
{
    ManyGroups &g = manyGroups();
    const QByteArray command = "LC_ALL=C grep -rlF " + kNoMatch.toUtf8() + " '" +
                               QFile::encodeName(store::DataFolderPath(g.root)) + "' > /dev/null";
    for (auto _ : state) {
        const int rc = std::system(command.constData());
        if (WEXITSTATUS(rc) != 1)
            state.SkipWithError("grep found the keyword or failed");
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}

// Paired runs: each iteration times the baseline and the operation back to back, so a load
// that comes and goes on a shared machine weighs on both alike. The iteration time is the
// operation's; the counters give the baseline's mean and the ratio of the two.
template <typename Baseline, typename Operation>
void paired(benchmark::State &state, Baseline baseline, Operation operation)
{
    using Clock = std::chrono::steady_clock;
    double baseTotal = 0, opTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        operation();
        const auto t2 = Clock::now();
        const double base = std::chrono::duration<double>(t1 - t0).count();
        const double op = std::chrono::duration<double>(t2 - t1).count();
        baseTotal += base;
        opTotal += op;
        state.SetIterationTime(op);
    }
    state.counters["baseline_ms"] = baseTotal * 1000 / double(state.iterations());
    state.counters["ratio"] = opTotal / baseTotal;
}

void BM_PairedSortedViewVsRead(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    paired(
        state, [&] { benchmark::DoNotOptimize(readAll(g.nativePaths)); },
        [&] {
            listops::GroupView view = g.view;
            listops::BuildSortedView(view, listops::SortChoice{5, listops::KeyKind::Number}, QStringLiteral("x"));
        });
}

void BM_PairedConditionalCheckVsRead(benchmark::State &state)
{
    BigGroup &g = bigGroup();
    SilentPrompter prompter;
    listops::GroupView view = g.view;
    QString keyword = QStringLiteral("東京都");
    listops::ConditionalCheck(view, 3, keyword, prompter); // settle the marks
    paired(
        state, [&] { benchmark::DoNotOptimize(readAll(g.nativePaths)); },
        [&] { listops::ConditionalCheck(view, 3, keyword, prompter); });
}

void BM_PairedSearchVsGrep(benchmark::State &state)
{
    ManyGroups &g = manyGroups();
    SilentPrompter prompter;
    SilentDesktop desktop;
    listops::GroupView view;
    view.dataRoot = g.root;
    view.group = 0;
    view.reread();
    const QByteArray command = "LC_ALL=C grep -rlF " + kNoMatch.toUtf8() + " '" +
                               QFile::encodeName(store::DataFolderPath(g.root)) + "' > /dev/null";
    paired(
        state, [&] { benchmark::DoNotOptimize(std::system(command.constData())); },
        [&] { listops::KeywordSearch(view, 0, kGroups, kNoMatch, true, prompter, desktop); });
}

} // namespace

BENCHMARK(BM_PairedSortedViewVsRead)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_PairedConditionalCheckVsRead)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK(BM_PairedSearchVsGrep)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5);
BENCHMARK(BM_Read10000FilesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EntryReaderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListGroupFolder10000)->Unit(benchmark::kMillisecond)->UseRealTime();
// 5: the first data field as a number; 2: the first address line as text.
BENCHMARK(BM_BuildSortedView)->Arg(5)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// 3: 住所; 0: すべての項目.
BENCHMARK(BM_ConditionalCheckSettled)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConditionalCheckRenaming)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeywordSearchNoMatch60Groups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepNoMatch60Groups)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
