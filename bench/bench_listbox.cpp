// Filling the hidden all-applications list as the scan does: ten thousand
// rows with a tag each, then the sort; and a search pass reading every row.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

class BenchWindow : public platform::Window {
 public:
  platform::Ref<platform::Listbox> list;

 protected:
  void Layout() override { SetVisible(false); }
  void CreateControls() override {
    list = AddControl<platform::Listbox>("lstAllApps");
    list->SetBounds(509, 42, 58, 25);
    list->SetColumnCount(2);
    list->SetVisible(false);
    list->SetEnabled(false);
  }
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Application " + std::to_string((i * 7919) % count));
  return names;
}

platform::Ref<BenchWindow> MakeWindow() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  platform::InitPlatform(argc, argv);
  auto window = platform::New<BenchWindow>();
  window->Construct();
  return window;
}

void BM_FillAndSortHiddenList(benchmark::State& state) {
  auto window = MakeWindow();
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto& list = *window->list;
    list.DeleteAllRows();
    for (const auto& n : names) {
      list.AddRow(n);
      list.SetRowTag(list.LastIndex(), "/home/user/Applications/" + n + ".app");
    }
    list.SetSortedColumn(0);
    list.Sort();
    benchmark::DoNotOptimize(list.ListCount());
  }
  window->Close();
}
BENCHMARK(BM_FillAndSortHiddenList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadEveryRow(benchmark::State& state) {
  auto window = MakeWindow();
  auto& list = *window->list;
  for (const auto& n : Names(static_cast<int>(state.range(0)))) list.AddRow(n);
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < list.ListCount(); ++i) total += list.Cell(i, 0).size() + list.RowTag(i).size();
    benchmark::DoNotOptimize(total);
  }
  window->Close();
}
BENCHMARK(BM_ReadEveryRow)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
