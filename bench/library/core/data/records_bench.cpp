// Documents travel whole on every save, drag and copy; their bodies run up to
// a mebibyte of HTML.

#include <benchmark/benchmark.h>

#include <string>

#include "document3.pb.h"

namespace {

// Builds a document whose fixed fields stay the same at every size, so only the body, bodyBytes
// copies of 'x', makes one size differ from another.
brel::data::Document MakeDocument(std::size_t bodyBytes)
{
    brel::data::Document document;
    document.set_document_id(4711);
    document.set_document_user_id(7);
    document.set_document_folder_id(12);
    document.set_document_name("Quarterly report");
    document.set_document_description("");
    document.set_document_creation_date("2026-03-01 14:05:09.250000");
    document.set_document_modification_date("2026-03-01 14:05:09.250000");
    document.set_document_body(std::string(bodyBytes, 'x'));
    document.mutable_document_security_descriptor()->set_permissions(0xfff);
    return document;
}

void BM_SerializeDocument(benchmark::State& state)
{
    // The document is built once, before the loop, so the timed part is serialization alone.
    const auto document = MakeDocument(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.SerializeAsString());
    }
    // Counts only the body's bytes, not the fixed fields or the encoding's overhead.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// With the runner's default multiplier of 8, this runs 1024, 8192, 65536, 524288 and 1048576
// bytes.
BENCHMARK(BM_SerializeDocument)->Range(1 << 10, 1 << 20);

void BM_ParseDocument(benchmark::State& state)
{
    const std::string bytes = MakeDocument(static_cast<std::size_t>(state.range(0))).SerializeAsString();
    for (auto _ : state) {
        // Made inside the loop, so every iteration also pays for a new message.
        brel::data::Document parsed;
        benchmark::DoNotOptimize(parsed.ParseFromString(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseDocument)->Range(1 << 10, 1 << 20);

}  // namespace
