// The batch command line on 1,000 marked entries, in one run: the address sides of all of them on
// postcards ("tivr print postcards GROUP --form hagaki --pdf OUT") beside their address labels
// ("tivr print labels GROUP --pdf OUT"). Whole program runs: start-up, reading, layout (vertical
// shaping for the cards), PDF writing. items_per_second counts entries, so the time per card and
// the time per label read off the same column.
#include "bench/datagen.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Entries written and printed; the item counts use it, so time per entry reads off
// items_per_second.
constexpr int kEntries = 1000;

struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QString tivr;

    // Each file name starts with kChecked and kNameGap, so every entry is marked; the index ends
    // the name so that equal names stay separate files.
    Fixture()
    {
        root = dir.path() + QLatin1Char('/');
        store::EnsureDataLayout(root);
        const QString folder = store::GroupFolderPath(root, 0);
        for (int i = 0; i < kEntries; ++i) {
            const store::AddressRecord r = benchdata::makeRecord(11, i);
            store::WriteRecordFile(folder + QLatin1Char('/') + QString(store::kChecked) + store::kNameGap +
                                       r[store::Name1] + QString::number(i),
                                   r);
        }
        // tivr is looked for relative to this benchmark's own folder, which needs the
        // QCoreApplication made in main.
        tivr = QCoreApplication::applicationDirPath() + QStringLiteral("/../marbello/tivr");
    }
};

Fixture &fixture()
{
    // Built on first use, so the 1,000 files are written once for both benchmarks, outside their
    // timed loops.
    static Fixture f;
    return f;
}

// Returns 0 when pdfinfo does not finish within 60 s or prints no "Pages:" line.
int pageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000))
        return 0;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

bool runTivr(const QStringList &arguments)
{
    Fixture &f = fixture();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and config folders inside the temporary folder keep the user's settings out of every
    // run.
    env.insert(QStringLiteral("HOME"), f.dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.dir.path() + QStringLiteral("/config"));
    // The offscreen platform lets the run work with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is dropped while errors still reach the console.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(f.tivr, QStringList{QStringLiteral("--data-root"), f.root, QStringLiteral("print")} + arguments);
    // Waits up to ten minutes; success needs a normal exit with code 0.
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void run(benchmark::State &state, const QStringList &arguments, const QString &out)
{
    for (auto _ : state) {
        if (!runTivr(arguments)) {
            // Stops at the first failure, before the counters, so a failed run reports no item
            // rate or PDF figures.
            state.SkipWithError("tivr print failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    // Size and page count of the PDF from the last iteration.
    state.counters["pdf_bytes"] = double(QFileInfo(out).size());
    state.counters["pages"] = pageCount(out);
}

void BM_CliLabels(benchmark::State &state)
{
    const QString out = fixture().dir.path() + QStringLiteral("/labels.pdf");
    run(state, {QStringLiteral("labels"), QStringLiteral("0"), QStringLiteral("--pdf"), out}, out);
}
BENCHMARK(BM_CliLabels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CliPostcards(benchmark::State &state)
{
    // Argument 0 selects hagaki, 1 naga3; the output file is named after the form, so the two runs
    // write separate PDFs.
    const QString form = QString::fromLatin1(state.range(0) == 0 ? "hagaki" : "naga3");
    state.SetLabel(form.toStdString());
    const QString out = fixture().dir.path() + QStringLiteral("/") + form + QStringLiteral(".pdf");
    run(state, {QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), form, QStringLiteral("--pdf"), out},
        out);
}
BENCHMARK(BM_CliPostcards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
