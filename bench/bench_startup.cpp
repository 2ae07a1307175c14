// Start-up: the time from starting a program to the end of its window's first paint, for tivr
// on a data folder of 60 groups with 10,000 entries in the first, and for the smallest Qt 6
// program showing one Japanese label. Each iteration starts the program afresh; the program
// itself reports the time (MARBELLO_FIRST_PAINT_T0) and ends at once.
// Run it where a window can appear, for example: xvfb-run -a build/bench/bench_startup
#include "bench/datagen.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct DataHome
{
    QTemporaryDir home;
    DataHome()
    {
        const QString root = home.path() + QLatin1Char('/');
        benchdata::generateDataFolder(root, 1, 10000);
    }
};

DataHome &dataHome()
{
    static DataHome d;
    return d;
}

long long realTimeNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1'000'000'000 + ts.tv_nsec;
}

// Starts the program with HOME (and its config and runtime folders) in the data home and returns
// the milliseconds it reported, or a negative value when it reported none.
double firstPaintMs(const std::string &program)
{
    const std::string home = dataHome().home.path().toStdString();
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(v);
    }
    ::mkdir((home + "/run").c_str(), 0700);
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    const long long t0 = realTimeNs();
    env.push_back("MARBELLO_FIRST_PAINT_T0=" + std::to_string(t0));
    std::vector<char *> envp;
    for (std::string &v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = program;
    char *argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    double ms = -1;
    const auto at = text.find("first-paint-ms ");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "first-paint-ms %lf", &ms);
    return ms;
}

void run(benchmark::State &state, const std::string &program)
{
    dataHome();
    firstPaintMs(program); // one start to warm the file cache and the font cache
    for (auto _ : state) {
        const double ms = firstPaintMs(program);
        if (ms < 0) {
            state.SkipWithError("the program reported no first paint (is there a display?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_TivrFirstPaint(benchmark::State &state)
{
    run(state, TIVR_PATH);
}
void BM_MinimalJapaneseLabelFirstPaint(benchmark::State &state)
{
    run(state, MINIMAL_LABEL_PATH);
}

BENCHMARK(BM_MinimalJapaneseLabelFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TivrFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
