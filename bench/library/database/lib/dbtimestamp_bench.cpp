// A folder listing or a revision history reads and shows the dates of
// every row it holds; a large one holds tens of thousands.
//
// BM_ParseAndFormatDbText reads and writes 100,000 database texts through
// DbTimestamp and, in the same iterations, through the floor: a hand-written
// reader that checks every separator, every digit and every range (the day
// against its month and leap year) and writes the digits itself, giving
// the same texts as ours. The two take turns at going first; the counters
// give the medians of the pairs and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <boost/date_time/local_time/posix_time_zone.hpp>
#include <boost/format.hpp>

#include "dbtimestamp.h"
#include "pairedtiming.h"

namespace {

constexpr int Count = 100000;

std::vector<std::string> DatabaseTexts()
{
    std::vector<std::string> texts;
    texts.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        texts.push_back((boost::format("%04d-%02d-%02d %02d:%02d:%02d.%06d") % (1970 + i % 60) % (1 + i % 12) %
                         (1 + i % 28) % (i % 24) % (i % 60) % ((i * 7) % 60) % (i % 2 == 0 ? 0 : i))
                            .str());
    }
    return texts;
}

// Only ASCII digits.
bool ReadDigits(char const* text, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + static_cast<int>(digit);
    }
    return true;
}

void WriteDigits(char* out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

int DaysIn(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// The least a correct reader and writer of the database's text does: every
// separator, digit and range checked, the digits written by hand, the
// fraction only when it is not zero; empty for a text it refuses.
std::string FloorParseAndFormat(std::string const& text)
{
    const std::size_t size = text.size();
    if (size < 19 || size == 20 || size > 26) {
        return {};
    }
    char const* in = text.data();
    if (in[4] != '-' || in[7] != '-' || in[10] != ' ' || in[13] != ':' || in[16] != ':' ||
        (size > 19 && in[19] != '.')) {
        return {};
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    const int fractionDigits = size > 19 ? static_cast<int>(size) - 20 : 0;
    if (!ReadDigits(in, 4, year) || !ReadDigits(in + 5, 2, month) || !ReadDigits(in + 8, 2, day) ||
        !ReadDigits(in + 11, 2, hour) || !ReadDigits(in + 14, 2, minute) || !ReadDigits(in + 17, 2, second) ||
        !ReadDigits(in + 20, fractionDigits, fraction)) {
        return {};
    }
    if (year < 1400 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return {};
    }
    for (int i = fractionDigits; i < 6; ++i) {
        fraction *= 10;
    }
    char out[26];
    WriteDigits(out, year, 4);
    out[4] = '-';
    WriteDigits(out + 5, month, 2);
    out[7] = '-';
    WriteDigits(out + 8, day, 2);
    out[10] = ' ';
    WriteDigits(out + 11, hour, 2);
    out[13] = ':';
    WriteDigits(out + 14, minute, 2);
    out[16] = ':';
    WriteDigits(out + 17, second, 2);
    if (fraction == 0) {
        return std::string(out, 19);
    }
    out[19] = '.';
    WriteDigits(out + 20, fraction, 6);
    return std::string(out, 26);
}

std::string Ours(std::string const& text)
{
    return DbTimestamp(text).toDbString();
}

template <typename Work>
benchsupport::Timed Run(std::vector<std::string> const& texts, Work work)
{
    const auto start = benchsupport::Clock::now();
    for (auto const& text : texts) {
        benchmark::DoNotOptimize(work(text));
    }
    return {benchsupport::Clock::now() - start, true};
}

void BM_ParseAndFormatDbText(benchmark::State& state)
{
    const auto texts = DatabaseTexts();
    // The floor counts only if it gives ours' result for every text.
    for (auto const& text : texts) {
        if (FloorParseAndFormat(text) != Ours(text)) {
            state.SkipWithError("the floor and ours disagree on a text");
            return;
        }
    }
    benchsupport::RunPaired<std::milli>(
        state, "ms", "", [&texts] { return Run(texts, Ours); }, [&texts] { return Run(texts, FloorParseAndFormat); });
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ParseAndFormatDbText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_ParseAndFormatLocalText(benchmark::State& state)
{
    const auto texts = DatabaseTexts();
    const DbTimestamp::TimeZonePtr zone(
        new boost::local_time::posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
    for (auto _ : state) {
        for (auto const& text : texts) {
            benchmark::DoNotOptimize(DbTimestamp(text).toLocalRfcString(zone));
        }
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_ParseAndFormatLocalText)->Unit(benchmark::kMillisecond);

}  // namespace
