// Setting address sides: 1,000 cards laid out and drawn through the recording printer, from
// records in memory (the layout alone: shaping, fitting, glyph runs) and as a whole job from
// 1,000 record files (reading, layout, drawing, page breaks). Time per card is the figure to
// compare with the time per label of the label job.
#include "bench/datagen.h"
#include "print/addresslayout.h"
#include "print/postcardjob.h"
#include "print/testing/recordingprinter.h"
#include "print/textshaper.h"
#include "store/datafolder.h"
#include "store/recordnames.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 1000;

void BM_LayoutCards(benchmark::State &state)
{
    const auto form = print::PostcardForm(state.range(0));
    std::vector<store::AddressRecord> records;
    for (int i = 0; i < kCards; ++i)
        records.push_back(benchdata::makeRecord(7, i));
    const store::AddressRecord sender = benchdata::makeRecord(8, 0);
    print::PostcardOptions options;
    options.form = form;
    const print::TextShaper &shaper = *print::TextShaper::forFamily({});
    for (auto _ : state) {
        print::testing::RecordingPrinter printer;
        printer.beginDocument(print::postcardPageSetup(form));
        for (int i = 0; i < kCards; ++i) {
            if (i)
                printer.newPage();
            print::drawCard(print::layoutCard(records[size_t(i)], &sender, options, shaper), printer);
        }
        printer.endDocument();
        benchmark::DoNotOptimize(printer.items.size());
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    state.SetLabel(print::postcardFormSpec(form).key);
}
BENCHMARK(BM_LayoutCards)->DenseRange(0, print::kPostcardFormCount - 1)->Unit(benchmark::kMillisecond);

void BM_PostcardJobFromFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    benchdata::generateDataFolder(root, 1, kCards);
    print::PostcardJob job;
    const QString folder = store::GroupFolderPath(root, 0);
    for (const QString &entry : store::ListGroupFolder(folder))
        job.recordPaths << folder + u'/' + entry;
    job.sender = benchdata::makeRecord(8, 0);
    for (auto _ : state) {
        print::testing::RecordingPrinter printer;
        const print::PostcardPrintResult result = print::printPostcards(job, printer);
        if (result.cards != kCards)
            state.SkipWithError("not every card was printed");
        benchmark::DoNotOptimize(printer.items.size());
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_PostcardJobFromFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
