// The bulk honorific change and the bulk copy of a 10,000-entry group, against reading and
// writing the same files once with plain calls (open, read, close; open, write, close).
#include "bench/datagen.h"
#include "listops/groupops.h"
#include "listops/honorifics.h"
#include "platform/prompter.h"
#include "store/datafolder.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The fixture fills group kSource; kTarget receives the copies.
constexpr int kRecords = 10000;
constexpr int kSource = 0;
constexpr int kTarget = 1;

// Answers Yes to every yes/no question and Ok to every other message, and declines every input and
// file choice, so the bulk operations run without a person.
class YesPrompter : public platform::Prompter
{
public:
    Answer message(Icon, const QString &, const QString &, Buttons buttons) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QStringList fileG;
    // root ends in '/'. fileG is the source group's list of entries, and every benchmark goes
    // through that same list.
    Fixture() : root(dir.path() + QLatin1Char('/'))
    {
        benchdata::generateDataFolder(root, 1, kRecords);
        fileG = listops::RefreshList(root, kSource);
    }
    QString path(int group, const QString &entry) const
    {
        return store::GroupFolderPath(root, group) + QLatin1Char('/') + entry;
    }
    // Removes files, hidden ones included, but not subfolders.
    void emptyTarget() const
    {
        QDir target(store::GroupFolderPath(root, kTarget));
        for (const QString &name : target.entryList(QDir::Files | QDir::Hidden))
            target.remove(name);
    }
};

// Built on the first call, which each benchmark makes before its timing loop, and then shared by
// all of them for the rest of the process.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void plainWrite(const QString &path, const QByteArray &bytes)
{
    // O_TRUNC rewrites an existing file from empty; DoNotOptimize keeps the write call from being
    // dropped.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    ::close(fd);
}

// Every file of the group read and written once under the same name in the target group.
void plainCopyAll(const Fixture &f)
{
    for (const QString &entry : f.fileG)
        plainWrite(f.path(kTarget, entry), *store::readFileBytes(f.path(kSource, entry)));
}

// Baseline: every file of the group read and written back in place once.
void BM_PlainReadWriteInPlace(benchmark::State &state)
{
    Fixture &f = fixture();
    // Writes the same bytes back, so the content that later benchmarks see does not change.
    for (auto _ : state)
        for (const QString &entry : f.fileG) {
            const QString path = f.path(kSource, entry);
            plainWrite(path, *store::readFileBytes(path));
        }
    state.SetItemsProcessed(state.iterations() * f.fileG.size());
}

// Baseline of the copy: every file read and written once under the same name in another folder.
void BM_PlainReadWriteToOtherGroup(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // The target is emptied outside the timed part, so every round writes new files into an
        // empty folder, just as the bulk copy does.
        f.emptyTarget();
        state.ResumeTiming();
        plainCopyAll(f);
    }
    state.SetItemsProcessed(state.iterations() * f.fileG.size());
}

// The same, made durable the cheapest way: one sync of the file system at the end.
void BM_PlainReadWriteToOtherGroupSynced(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyTarget();
        state.ResumeTiming();
        plainCopyAll(f);
        // The sync counts in the timing, which makes this the durable yardstick beside BulkCopy.
        benchdata::syncFolder(store::GroupFolderPath(f.root, kTarget));
    }
    state.SetItemsProcessed(state.iterations() * f.fileG.size());
}

void BM_ChangeHonorificsAll(benchmark::State &state)
{
    Fixture &f = fixture();
    YesPrompter yes;
    int round = 0;
    for (auto _ : state) {
        // Alternating gives every round a real change: round 0 writes 殿, round 1 様, round 2 殿
        // again.
        const QString honorific = (round++ % 2) ? QStringLiteral("様") : QStringLiteral("殿");
        const auto out = listops::ChangeHonorifics({f.root, kSource, f.fileG, listops::BulkOption::All, 1, honorific},
                                                   yes, QStringLiteral("bench"));
        // SkipWithError marks the run as failed when the count of rewritten entries falls short of
        // the list.
        if (out.done != f.fileG.size())
            state.SkipWithError("not every entry was rewritten");
    }
    state.SetItemsProcessed(state.iterations() * f.fileG.size());
}

void BM_BulkCopyAllIntoEmptyGroup(benchmark::State &state)
{
    Fixture &f = fixture();
    YesPrompter yes;
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyTarget();
        state.ResumeTiming();
        // Each round copies every listed entry into a freshly emptied target, the same starting
        // state as the plain copy baseline.
        const auto out = listops::BulkCopy({f.root, kSource, kTarget, f.fileG, listops::BulkOption::All}, yes,
                                           QStringLiteral("bench"));
        if (out.done != f.fileG.size())
            state.SkipWithError("not every entry was copied");
    }
    state.SetItemsProcessed(state.iterations() * f.fileG.size());
}

} // namespace

// Every benchmark runs exactly five iterations and reports in milliseconds.
BENCHMARK(BM_PlainReadWriteInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChangeHonorificsAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainReadWriteToOtherGroup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainReadWriteToOtherGroupSynced)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BulkCopyAllIntoEmptyGroup)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
