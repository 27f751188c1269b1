/*
 * Times the editor binary from spawn to exit against a bare binary and, when GLOW_EDITOR_BEFORE
 * names one, against an earlier build. Each child gets its own environment, with HOME and the XDG
 * folders under one temporary directory. That directory is made on first use and removed at exit.
 * Both benchmarks run each program once untimed before their loops.
 */
#include "BenchSupport.h"

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Homes {
    std::string dir = bench::makeTempDir("startup");
    std::vector<std::string> env;
    Homes()
    {
        for (const char *sub : {"config", "data", "cache", "runtime"})
            std::filesystem::create_directories(dir + "/" + sub);
        // Owner-only permissions, as the XDG base directory spec asks of a runtime directory.
        std::filesystem::permissions(dir + "/runtime", std::filesystem::perms::owner_all);
        // This list replaces the whole environment: a child sees only these entries and PATH.
        env = {"QT_QPA_PLATFORM=offscreen",
               "GLOWSHOW_QUIT_AFTER_SHOW=1",
               "HOME=" + dir,
               "XDG_CONFIG_HOME=" + dir + "/config",
               "XDG_DATA_HOME=" + dir + "/data",
               "XDG_CACHE_HOME=" + dir + "/cache",
               "XDG_RUNTIME_DIR=" + dir + "/runtime"};
        if (const char *path = std::getenv("PATH"))
            env.push_back(std::string("PATH=") + path);
    }
    ~Homes() { bench::removeTree(dir); }
};

Homes &homes()
{
    // Built on the first call; its destructor removes the folder at program exit.
    static Homes h;
    return h;
}

// Wall time from spawning the process to its exit.
void runToExit(const char *binary)
{
    // The pointers point into homes().env, which lives until exit; posix_spawn needs the final
    // null.
    std::vector<char *> envp;
    for (std::string &e : homes().env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(binary), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, binary, nullptr, nullptr, argv, envp.data()) != 0)
        throw std::runtime_error("cannot start the program");
    int status = 0;
    // A failed wait, a death by signal or any non-zero exit throws, and the benchmark stops.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(binary) + " did not quit cleanly");
}

void BM_StartUp(benchmark::State &state)
{
    bench::PathAndFloor timing;
    runToExit(GLOW_EDITOR_BINARY); // the first run writes the settings file and warms the cache
    runToExit(GLOW_BARE_BINARY);
    for (auto _ : state) {
        timing.project([] { runToExit(GLOW_EDITOR_BINARY); });
        timing.floor([] { runToExit(GLOW_BARE_BINARY); });
    }
    timing.report(state, "ratio");
}

// The program now against a Release build of an earlier commit (GLOW_EDITOR_BEFORE, with its
// data folder beside it), interleaved, so that "not slower than before" is one run's answer.
void BM_StartUpAgainstBefore(benchmark::State &state)
{
    const char *before = std::getenv("GLOW_EDITOR_BEFORE");
    if (!before || !*before) {
        state.SkipWithError("GLOW_EDITOR_BEFORE names no earlier program");
        return;
    }
    bench::PathAndFloor timing;
    runToExit(GLOW_EDITOR_BINARY);
    runToExit(before);
    for (auto _ : state) {
        timing.project([] { runToExit(GLOW_EDITOR_BINARY); });
        // `before` is captured by value because the lambda outlives nothing but needs the pointer.
        timing.floor([before] { runToExit(before); });
    }
    timing.report(state, "now_per_before");
}

} // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
// Real time, since the work happens in child processes, outside this process's CPU time.
BENCHMARK(BM_StartUpAgainstBefore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

BENCHMARK_MAIN();
