// The general keyword highlighter over the Perl corpus line by line, as the editor's full rescan does,
// with C block comments and a few keywords; and the HTML export of a slice of it, token markup included.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchmarkRun.h"
#include "common/PerlCorpus.h"
#include "common/TestApp.h"
#include "editaddons/qzHtmlExport.h"
#include "editctl/qzCustomEdit.h"
#include "highlight/qzGeneralSyn.h"

namespace {

// Sets both C-style and Pascal-style comments, and eight keywords passed as one CRLF-separated
// list.
void Configure(TqzGeneralSyn& h) {
  h.SetComments({csCStyle, csPasStyle});
  TStringList words;
  words.SetText("my\r\nsub\r\nif\r\nelse\r\nreturn\r\nforeach\r\nuse\r\nprint");
  h.SetKeyWords(&words);
}

void BM_GeneralFullRescan(benchmark::State& state) {
  const std::string corpus = corvane::test::PerlCorpusText(1);
  const std::vector<std::string_view> lines = corvane::test::CorpusLines(corpus);
  // Holds one more state than there are lines: slot i is the state entering line i and slot i+1
  // the state after it, so a comment left open at a line's end carries into the next line.
  std::vector<TqzRangeState> ranges(lines.size() + 1);
  TqzGeneralSyn h(nullptr);
  Configure(h);
  for (auto _ : state) {
    // Resets the highlighter first, so each pass starts from the same state rather than the one
    // the previous pass's last line left.
    h.ResetRange();
    ranges[0] = h.GetRange();
    for (size_t i = 0; i < lines.size(); ++i) {
      h.SetRange(ranges[i]);
      h.SetLine(lines[i], static_cast<int>(i));
      h.NextToEol();
      ranges[i + 1] = h.GetRange();
    }
    benchmark::DoNotOptimize(ranges.data());
  }
  // The rate counter multiplies by iterations and divides by time: for example, 5,000,000 bytes
  // over 10 iterations in 2 s gives 5 × 10 / 2 = 25 MB/s.
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(corpus.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_GeneralFullRescan)->Unit(benchmark::kMillisecond);

void BM_HtmlExportLines(benchmark::State& state) {
  corvane::test::EnsureApplication();
  // Keeps the first 2,000,000 bytes, or the whole corpus if it is shorter.
  const std::string corpus = corvane::test::PerlCorpusText(1).substr(0, 2'000'000);
  TqzGeneralSyn h(nullptr);
  Configure(h);
  TqzCustomEdit edit(nullptr);
  edit.HandleNeeded();
  edit.SetHighLighter(&h);
  edit.SetText(corpus);
  TqzHtmlExport exporter(nullptr);
  for (auto _ : state) {
    // Exports every line, counted from 1, on each iteration.
    exporter.ExportLines(1, edit.LineCount(), &h, &edit);
    benchmark::DoNotOptimize(exporter.Output().data());
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(corpus.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lines"] = static_cast<double>(edit.LineCount());
}
BENCHMARK(BM_HtmlExportLines)->Unit(benchmark::kMillisecond);

}  // namespace

CORVANE_BENCHMARK_MAIN();
