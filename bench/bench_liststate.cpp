// The list operations as the address book runs them, through its list state (the book with
// ListActions, no window): what the book adds around the listops runs themselves, which
// bench_listops measures alone on the same generated data.
// - building the sorted view of a group of 10,000 entries (read, sort, shown, editor cleared);
// - a keyword search that finds nothing across 60 groups of 1,000 entries, with the plain list
//   and with the sorted view on (the starting group is sorted again on the way back);
// - handing the current lists to a run (view()) while a sorted view of 10,000 rows is shown.
// Every figure is wall-clock time.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "bench/datagen.h"
#include "bench/silentdoubles.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kBigGroup = 10000;
constexpr int kGroups = 60;
constexpr int kPerGroup = 1000;
const QString kNoMatch = QStringLiteral("zqxjv");

// A started book over a generated data folder, with its list actions.
struct Book
{
    QTemporaryDir dir;
    benchdata::SilentPrompter prompter;
    benchdata::SilentDesktop desktop;
    std::unique_ptr<addressbook::AddressBook> book;
    std::unique_ptr<addressbook::ListActions> actions;

    Book(int groups, int perGroup, uint64_t seed)
    {
        const QString root = dir.path() + QLatin1Char('/');
        benchdata::generateDataFolder(root, groups, perGroup, seed);
        book = std::make_unique<addressbook::AddressBook>(prompter, desktop);
        book->setDataRoot(root);
        book->startUp();
        actions = std::make_unique<addressbook::ListActions>(*book);
    }
};

Book &bigGroup()
{
    static Book b(1, kBigGroup, 11);
    return b;
}

Book &manyGroups()
{
    static Book b(kGroups, kPerGroup, 5);
    return b;
}

void BM_ListStateBuildSortedView(benchmark::State &state)
{
    Book &b = bigGroup();
    const listops::SortChoice choice{int(state.range(0)), listops::KeyKind::Number};
    for (auto _ : state)
        benchmark::DoNotOptimize(b.actions->buildSortedView(choice, QStringLiteral("x")).empty);
    b.actions->clearSortedView();
    state.SetItemsProcessed(state.iterations() * kBigGroup);
}

void BM_ListStateSearchNoMatch60Groups(benchmark::State &state)
{
    Book &b = manyGroups();
    const bool sorted = state.range(0) != 0;
    if (sorted)
        b.actions->buildSortedView(listops::SortChoice{5, listops::KeyKind::Number}, QStringLiteral("x"));
    for (auto _ : state) {
        const auto out = b.actions->search(kNoMatch, true);
        if (out.status != listops::SearchOutcome::Status::Finished)
            state.SkipWithError("the keyword was found");
    }
    if (sorted)
        b.actions->clearSortedView();
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}

void BM_ListStateView10000Sorted(benchmark::State &state)
{
    Book &b = bigGroup();
    b.actions->buildSortedView(listops::SortChoice{2, listops::KeyKind::Text}, QStringLiteral("x"));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.actions->view().shown().size());
    b.actions->clearSortedView();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// 5: the first data field as a number; 2: the first address line as text.
BENCHMARK(BM_ListStateBuildSortedView)->Arg(5)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0: the plain list; 1: the sorted view on.
BENCHMARK(BM_ListStateSearchNoMatch60Groups)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListStateView10000Sorted)->Unit(benchmark::kNanosecond)->UseRealTime();

BENCHMARK_MAIN();
