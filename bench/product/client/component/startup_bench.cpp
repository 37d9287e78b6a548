// Start-up as whole processes: the client's real start-up path until the
// console first paints (offscreen), beside a bare Qt Widgets program built
// here with the same furniture, started and measured the same way. Each
// iteration starts both, in alternating order; the figures are the medians.
//
//   client_ms, bare_ms, time_ratio:  from the spawn to the first paint
//   client_cpu_ms, bare_cpu_ms, cpu_ratio: processor time up to that paint,
//                                     which a busy machine disturbs far less
//   client_MB, bare_MB, memory_ratio: peak resident set up to that paint
//   window_width, window_height:      the size both windows were shown at
//   client_quit_ms, bare_quit_ms, quit_ratio: from that paint, after which
//                                     each probe quits at once, to the end
//                                     of its process

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds;
    double processorMilliseconds;
    double megabytes;
    double quitMilliseconds;
    int width;
    int height;
};

long long MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The probes are built next to this program.
std::string ProbePath(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// A program the linker has just written sits in the page cache as the linker
// wrote it, and a start then maps far more of it at once than it does for an
// installed program, whose pages come in as the program first touches them.
// Written back and dropped from the cache, both probes start as installed
// programs do.
void StartAsInstalled(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    ::fdatasync(file);
    ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    ::close(file);
}

// The environment of a headless start with a settings folder of its own.
class ProbeEnvironment {
public:
    ProbeEnvironment() {
        char pattern[] = "/tmp/tessarin-startup-XXXXXX";
        const char* home = ::mkdtemp(pattern);
        m_home = home ? home : "/tmp";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                text.rfind("XDG_RUNTIME_DIR=", 0) != 0) {
                m_texts.push_back(text);
            }
        }
        m_texts.push_back("QT_QPA_PLATFORM=offscreen");
        m_texts.push_back("XDG_CONFIG_HOME=" + m_home);
        m_texts.push_back("XDG_RUNTIME_DIR=" + m_home);
        for (std::string& text : m_texts) {
            m_pointers.push_back(text.data());
        }
        m_pointers.push_back(nullptr);
    }
    ~ProbeEnvironment() {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    ProbeEnvironment(const ProbeEnvironment&) = delete;
    ProbeEnvironment& operator=(const ProbeEnvironment&) = delete;

    char** get() { return m_pointers.data(); }

private:
    std::string m_home;
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// Starts the probe and reads its "shown" line; nothing when it did not get
// that far or did not end cleanly.
std::optional<Sample> Run(const std::string& path, ProbeEnvironment& environment,
                          const std::vector<std::string>& options = {}) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments{const_cast<char*>(path.c_str())};
    for (const std::string& option : options) {
        arguments.push_back(const_cast<char*>(option.c_str()));
    }
    arguments.push_back(nullptr);

    const long long started = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, arguments.data(), environment.get());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(output[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const long long ended = MonotonicNanoseconds();

    std::istringstream line(text);
    std::string word;
    long long shown = 0;
    long kilobytes = 0;
    long long processor = 0;
    int width = 0;
    int height = 0;
    if (!(line >> word >> shown >> kilobytes >> processor >> width >> height) || word != "shown" ||
        !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return Sample{static_cast<double>(shown - started) / 1e6, static_cast<double>(processor) / 1e6,
                  static_cast<double>(kilobytes) / 1024.0, static_cast<double>(ended - shown) / 1e6, width,
                  height};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void BM_StartUpToConsoleShown(benchmark::State& state) {
    const std::string client = ProbePath("tessarin_startup_probe_client");
    const std::string bare = ProbePath("tessarin_startup_probe_bare");
    StartAsInstalled(client);
    StartAsInstalled(bare);
    ProbeEnvironment environment;
    // One start of each first, so both find the libraries in the page cache
    // and the client finds its settings folder made; the floor's window then
    // takes the size the console opened at.
    const std::optional<Sample> first = Run(client, environment);
    const std::vector<std::string> size =
        first ? std::vector<std::string>{std::to_string(first->width), std::to_string(first->height)}
              : std::vector<std::string>{};
    if (!first || !Run(bare, environment, size)) {
        state.SkipWithError("a probe did not reach its first paint");
        return;
    }

    std::vector<double> clientTimes, bareTimes, clientProcessor, bareProcessor, clientMemory, bareMemory, clientQuit,
        bareQuit;
    bool clientFirst = true;
    for (auto _ : state) {
        std::optional<Sample> ours;
        std::optional<Sample> baseline;
        if (clientFirst) {
            ours = Run(client, environment);
            baseline = Run(bare, environment, size);
        } else {
            baseline = Run(bare, environment, size);
            ours = Run(client, environment);
        }
        clientFirst = !clientFirst;
        if (!ours || !baseline) {
            state.SkipWithError("a probe did not reach its first paint");
            return;
        }
        if (ours->width != baseline->width || ours->height != baseline->height) {
            // A smaller floor window paints and keeps fewer pixels than ours.
            state.SkipWithError("the floor's window is not the size of the console");
            return;
        }
        state.SetIterationTime(ours->milliseconds / 1000.0);
        clientTimes.push_back(ours->milliseconds);
        bareTimes.push_back(baseline->milliseconds);
        clientProcessor.push_back(ours->processorMilliseconds);
        bareProcessor.push_back(baseline->processorMilliseconds);
        clientMemory.push_back(ours->megabytes);
        bareMemory.push_back(baseline->megabytes);
        clientQuit.push_back(ours->quitMilliseconds);
        bareQuit.push_back(baseline->quitMilliseconds);
    }
    const double clientMs = Median(clientTimes);
    const double bareMs = Median(bareTimes);
    const double clientCpuMs = Median(clientProcessor);
    const double bareCpuMs = Median(bareProcessor);
    const double clientMb = Median(clientMemory);
    const double bareMb = Median(bareMemory);
    state.counters["client_ms"] = clientMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["time_ratio"] = clientMs / bareMs;
    state.counters["client_cpu_ms"] = clientCpuMs;
    state.counters["bare_cpu_ms"] = bareCpuMs;
    state.counters["cpu_ratio"] = clientCpuMs / bareCpuMs;
    state.counters["client_MB"] = clientMb;
    state.counters["bare_MB"] = bareMb;
    state.counters["memory_ratio"] = clientMb / bareMb;
    state.counters["window_width"] = first->width;
    state.counters["window_height"] = first->height;
    const double clientQuitMs = Median(clientQuit);
    const double bareQuitMs = Median(bareQuit);
    state.counters["client_quit_ms"] = clientQuitMs;
    state.counters["bare_quit_ms"] = bareQuitMs;
    state.counters["quit_ratio"] = clientQuitMs / bareQuitMs;
}

BENCHMARK(BM_StartUpToConsoleShown)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
