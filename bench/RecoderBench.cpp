// Recoder throughput on a few MB of Russian text held as UTF-16, as the panes hold it, beside
// a plain copy of the same text (the floor) and ICU's "Russian-Latin/BGN" transliterator.
#include "RussianText.h"
#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using miravesk::Recoder;

constexpr std::size_t kTextUnits = 4 * 1024 * 1024; // 8 MB of UTF-16

const std::u16string& Text() {
    static const std::u16string text = miravesk::bench::MakeRussianText(kTextUnits, 12, 1);
    return text;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void SetThroughput(benchmark::State& state, std::size_t units) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * units * 2));
}

void BM_PlainCopy(benchmark::State& state) {
    const std::u16string& text = Text();
    std::u16string buffer(text.size(), u'\0');
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size() * sizeof(char16_t));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    SetThroughput(state, text.size());
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The whole text in one call: line breaks pass through like any other character. With capital
// words on, the recoder goes word by word.
void RecodeWholeText(benchmark::State& state, const Recoder& recoder) {
    const std::u16string& text = Text();
    std::u16string buffer(recoder.BufferSizeFor(text.size()), u'\0');
    for (auto _ : state) {
        char16_t* out = recoder.RecodeInto(text, buffer.data());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    SetThroughput(state, text.size());
}

void BM_Recode(benchmark::State& state, miravesk::RecodeOptions options) {
    RecodeWholeText(state, Recoder(miravesk::MakeDefaultRules(), options));
}
BENCHMARK_CAPTURE(BM_Recode, plain, miravesk::RecodeOptions{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recode, capital_words, miravesk::RecodeOptions{.capitalWords = true})
    ->Unit(benchmark::kMillisecond);

// A published scheme, the text in one call: a plain one beside ones with context rules.
void BM_RecodeScheme(benchmark::State& state, std::string_view name,
                     miravesk::RecodeOptions options) {
    const miravesk::Scheme& scheme = *miravesk::FindScheme(name);
    RecodeWholeText(state, Recoder(miravesk::MakeSchemeRules(scheme),
                                   miravesk::MakeSchemeContext(scheme), options));
}
BENCHMARK_CAPTURE(BM_RecodeScheme, iso_9_plain, "iso-9", miravesk::RecodeOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecodeScheme, icao_9303_plain, "icao-9303", miravesk::RecodeOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecodeScheme, mosmetro_context, "mosmetro", miravesk::RecodeOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecodeScheme, wikipedia_context, "wikipedia", miravesk::RecodeOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecodeScheme, bgn_pcgn_context, "bgn-pcgn", miravesk::RecodeOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecodeScheme, bgn_pcgn_context_capital_words, "bgn-pcgn",
                  miravesk::RecodeOptions{.capitalWords = true})
    ->Unit(benchmark::kMillisecond);

// Line by line into one reused buffer, each line followed by its break, as Recode fills the
// result pane.
void BM_RecodeLineByLine(benchmark::State& state) {
    const std::u16string& text = Text();
    const std::vector<std::u16string_view> lines = SplitLines(text);
    const Recoder recoder(miravesk::MakeDefaultRules());
    std::u16string buffer(recoder.BufferSizeFor(text.size()) + lines.size(), u'\0');
    for (auto _ : state) {
        char16_t* out = buffer.data();
        for (std::u16string_view line : lines) {
            out = recoder.RecodeInto(line, out);
            *out++ = u'\n';
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    SetThroughput(state, text.size());
}
BENCHMARK(BM_RecodeLineByLine)->Unit(benchmark::kMillisecond);

// The convenience form that returns a fresh string per line.
void BM_RecodeLineStrings(benchmark::State& state) {
    const std::u16string& text = Text();
    const std::vector<std::u16string_view> lines = SplitLines(text);
    const miravesk::RuleTable rules = miravesk::MakeDefaultRules();
    for (auto _ : state) {
        std::size_t total = 0;
        for (std::u16string_view line : lines)
            total += miravesk::RecodeLine(line, rules).size();
        benchmark::DoNotOptimize(total);
    }
    SetThroughput(state, text.size());
}
BENCHMARK(BM_RecodeLineStrings)->Unit(benchmark::kMillisecond);

// ICU is orders of magnitude slower; a slice of the same text keeps the run short.
void BM_IcuRussianLatinBgn(benchmark::State& state) {
    const std::u16string_view slice = std::u16string_view(Text()).substr(0, 256 * 1024);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Russian-Latin/BGN", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator) {
        state.SkipWithError("ICU has no Russian-Latin/BGN transliterator");
        return;
    }
    const icu::UnicodeString source(slice.data(), static_cast<int32_t>(slice.size()));
    for (auto _ : state) {
        icu::UnicodeString work(source);
        transliterator->transliterate(work);
        benchmark::DoNotOptimize(work.length());
    }
    SetThroughput(state, slice.size());
}
BENCHMARK(BM_IcuRussianLatinBgn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
