// Feeds every file of the given corpus folders (or single files) to the fuzz
// entry point once, the way libFuzzer would, so a stored corpus replays as an
// ordinary test under the sanitizers of the test build.
//
//   <target> <folder or file>...          every input once
//   <target> --balance <runs> <file>      one input again and again: fails
//                                         when the runs keep what they made
//
// libFuzzer takes an input after which the process holds more blocks than
// before, twice in a row, for a possible leak, and after a thousand such
// inputs stops checking for leaks at all. A target that keeps a little from
// every run, though it leaks nothing, so loses its leak check within a
// campaign; --balance shows that before a campaign does. It counts through
// the sanitizer's allocation hooks, so a build without AddressSanitizer
// skips it (exit status 77).

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define TESSARIN_REPLAY_COUNTS_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIN_REPLAY_COUNTS_BLOCKS 1
#endif
#endif

#ifdef TESSARIN_REPLAY_COUNTS_BLOCKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

bool Read(const std::filesystem::path& file, std::vector<char>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool Replay(const std::filesystem::path& file)
{
    std::vector<char> bytes;
    if (!Read(file, bytes))
        return false;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

#ifdef TESSARIN_REPLAY_COUNTS_BLOCKS
// Every thread's blocks count: the test server answers on a thread of its own.
std::atomic<bool> Counting{false};
std::atomic<long> Made{0};
std::atomic<long> Freed{0};

void CountMade(const volatile void*, std::size_t)
{
    if (Counting.load(std::memory_order_relaxed))
        Made.fetch_add(1, std::memory_order_relaxed);
}

void CountFreed(const volatile void*)
{
    if (Counting.load(std::memory_order_relaxed))
        Freed.fetch_add(1, std::memory_order_relaxed);
}
#endif

int Balance(int runs, const std::filesystem::path& file)
{
#ifdef TESSARIN_REPLAY_COUNTS_BLOCKS
    std::vector<char> bytes;
    if (runs < 1 || !Read(file, bytes))
        return 1;
    const auto run = [&bytes] {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    // The first runs fill what the toolkit and the target make once and keep.
    run();
    run();
    __sanitizer_install_malloc_and_free_hooks(CountMade, CountFreed);
    Counting = true;
    for (int i = 0; i < runs; ++i)
        run();
    Counting = false;
    const long kept = Made - Freed;
    std::printf("%d runs of %s: %ld blocks made, %ld freed, %ld kept\n", runs, file.c_str(), Made.load(),
                Freed.load(), kept);
    // What a run leaves for the next to free evens out; what every run keeps
    // grows with the runs.
    return kept < runs ? 0 : 1;
#else
    (void)runs;
    (void)file;
    std::printf("blocks are counted only under AddressSanitizer\n");
    return 77;
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--balance") == 0)
        return Balance(std::atoi(argv[2]), argv[3]);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    if (!Replay(entry.path())) {
                        return 1;
                    }
                    ++replayed;
                }
            }
        } else if (Replay(path)) {
            ++replayed;
        } else {
            return 1;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // An empty corpus means the test exercised nothing: fail it.
    return replayed > 0 ? 0 : 1;
}
