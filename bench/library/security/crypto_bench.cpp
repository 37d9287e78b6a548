// Every frame body goes through AES-128-GCM once each way. Our wrappers must
// cost next to nothing over the plain EVP sequence on the same buffers:
// the goal is at least 0.9x its throughput from 64 KiB up.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <openssl/evp.h>

#include "crypto.h"

namespace {

// Holds everything one round trip needs, at one size. Both benchmarks use the same buffers, key,
// IV and tag, so they work on identical bytes.
struct Buffers {
    explicit Buffers(std::size_t size)
        : plaintext(size, 0x5a)
        , ciphertext(size)
        , decrypted(size)
    {
    }
    std::vector<unsigned char> plaintext;
    std::vector<unsigned char> ciphertext;
    std::vector<unsigned char> decrypted;
    const unsigned char key[16] = {0xfe, 0xff, 0xe9, 0x92, 0x86, 0x65, 0x73, 0x1c,
                                   0x6d, 0x6a, 0x8f, 0x94, 0x67, 0x30, 0x83, 0x08};
    // Twelve bytes are given and the other four are zero. The raw path keeps GCM's default 12-byte
    // IV length, so it reads only the given bytes.
    const unsigned char iv[16] = {0xca, 0xfe, 0xba, 0xbe, 0xfa, 0xce, 0xdb, 0xad, 0xde, 0xca, 0xf8, 0x88};
    // Encryption writes the tag and decryption checks it, so each decryption is verified against
    // the tag made just before it.
    unsigned char tag[16] = {};
};

// Aborts rather than skipping the benchmark, so a failing cipher step is never timed as if it had
// worked.
void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

void RawEncrypt(Buffers& b)
{
    // A context is created and freed on every call, so the baseline pays for that allocation once
    // each way.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    Check(EVP_EncryptInit_ex(context, EVP_aes_128_gcm(), nullptr, b.key, b.iv) == 1);
    Check(EVP_EncryptUpdate(context, b.ciphertext.data(), &length, b.plaintext.data(),
                            static_cast<int>(b.plaintext.size()))
          == 1);
    // GCM's final step writes no bytes. It is passed the end of what the update step wrote.
    Check(EVP_EncryptFinal_ex(context, b.ciphertext.data() + length, &length) == 1);
    Check(EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, b.tag) == 1);
    EVP_CIPHER_CTX_free(context);
}

void RawDecrypt(Buffers& b)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    Check(EVP_DecryptInit_ex(context, EVP_aes_128_gcm(), nullptr, b.key, b.iv) == 1);
    Check(EVP_DecryptUpdate(context, b.decrypted.data(), &length, b.ciphertext.data(),
                            static_cast<int>(b.ciphertext.size()))
          == 1);
    // The tag must be set before the final step, because that step checks it; it returns a
    // positive value only when the tag matches.
    Check(EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16, b.tag) == 1);
    Check(EVP_DecryptFinal_ex(context, b.decrypted.data() + length, &length) > 0);
    EVP_CIPHER_CTX_free(context);
}

void BM_AesGcmRoundTrip_Ours(benchmark::State& state)
{
    Buffers b(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        AesGcmEncrypt(b.plaintext.data(), b.ciphertext.data(), b.plaintext.size(), b.key, b.iv, b.tag);
        // Success means the returned length equals the plaintext size, for example 65536 at the 64
        // KiB size.
        Check(AesGcmDecrypt(b.ciphertext.data(), b.decrypted.data(), b.ciphertext.size(), b.key, b.iv, b.tag)
              == static_cast<int>(b.plaintext.size()));
        benchmark::DoNotOptimize(b.decrypted.data());
        // Makes the writes to the buffers count as observed, so the loop body cannot be removed.
        benchmark::ClobberMemory();
    }
    // Counts each byte once, although every iteration both encrypts and decrypts it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_AesGcmRoundTrip_RawEvp(benchmark::State& state)
{
    Buffers b(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RawEncrypt(b);
        RawDecrypt(b);
        benchmark::DoNotOptimize(b.decrypted.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Both benchmarks run the same three sizes, so their throughputs can be compared size by size.
BENCHMARK(BM_AesGcmRoundTrip_Ours)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_AesGcmRoundTrip_RawEvp)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
