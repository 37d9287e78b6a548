// Every handshake makes a handler, and a handler needs the built-in key
// pair. Ours: making a ClientPkiHandler (built-in keys). The baseline: what
// each handler paid when it parsed its pair from PEM, measured on a pair of
// the same kind and size (the loopback test server's halves: a 2048-bit
// PKCS #1 private key and a SubjectPublicKeyInfo public key). The two run
// interleaved; the counters give both means and the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "clientpkihandler.h"

namespace {

std::string Text(const char* name)
{
    std::ifstream file(std::string(TESSARIN_SOURCE_DIR "/tests/server/keys/") + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool ParsePair(const std::string& privateText, const std::string& publicText)
{
    BIO* privateBio = BIO_new_mem_buf(privateText.data(), static_cast<int>(privateText.size()));
    BIO* publicBio = BIO_new_mem_buf(publicText.data(), static_cast<int>(publicText.size()));
    EVP_PKEY* privateKey = PEM_read_bio_PrivateKey(privateBio, nullptr, nullptr, nullptr);
    EVP_PKEY* publicKey = PEM_read_bio_PUBKEY(publicBio, nullptr, nullptr, nullptr);
    const bool parsed = privateKey != nullptr && publicKey != nullptr;
    EVP_PKEY_free(privateKey);
    EVP_PKEY_free(publicKey);
    BIO_free(privateBio);
    BIO_free(publicBio);
    return parsed;
}

void BM_MakeHandshakeHandler(benchmark::State& state)
{
    ::unsetenv("TESSARIN_CLIENT_PRIVATE_KEY_FILE");
    const std::string privateText = Text("server_private.pem");
    const std::string publicText = Text("client_public.pem");
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{};
    Clock::duration baselineTotal{};
    for (auto _ : state) {
        const auto started = Clock::now();
        bool loaded = false;
        {
            const ClientPkiHandler handler;
            loaded = handler.getKeyPairResult() == AUTH_CODE_SUCCESS;
        }
        const auto between = Clock::now();
        const bool parsed = ParsePair(privateText, publicText);
        const auto ended = Clock::now();
        if (!loaded || !parsed) {
            state.SkipWithError("a key pair did not load");
            break;
        }
        oursTotal += between - started;
        baselineTotal += ended - between;
        state.SetIterationTime(std::chrono::duration<double>(between - started).count());
    }
    const double iterations = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    const double ours = std::chrono::duration<double, std::micro>(oursTotal).count() / iterations;
    const double baseline = std::chrono::duration<double, std::micro>(baselineTotal).count() / iterations;
    state.counters["ours_us"] = ours;
    state.counters["parse_us"] = baseline;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
// A fixed count: timed by our side alone, the runner would ask for so many
// iterations that the baseline's parsing took minutes.
BENCHMARK(BM_MakeHandshakeHandler)->UseManualTime()->Iterations(2000);

}  // namespace
