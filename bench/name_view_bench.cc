// The DOS name view on directories with thousands of subdirectories, which are normal: listing
// assigns every name; a lookup of a name the host spells in one case must not read the directory,
// and one of an alias or of a missing name reads the names but looks at no other entry.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_name.h"
#include "platform/view/entry_lookup.h"
#include "platform/view/host_dir.h"

namespace {

// A directory of `count` subdirectories: a third lower-case 8.3 names, a third mixed-case long
// names that need aliases, a third upper-case names.
std::string make_tree(int count) {
  char dir[] = "/tmp/bench-names-XXXXXX";
  if (!mkdtemp(dir)) return "";
  for (int i = 0; i < count; ++i) {
    char name[64];
    switch (i % 3) {
      case 0:
        std::snprintf(name, sizeof name, "dir%05d", i);
        break;
      case 1:
        std::snprintf(name, sizeof name, "Holiday Photos %d", i);
        break;
      default:
        std::snprintf(name, sizeof name, "UP%06d", i);
        break;
    }
    mkdir((std::string(dir) + "/" + name).c_str(), 0755);
  }
  return dir;
}

// A handle on the directory, as the DOS view holds one.
platform::UniqueFd open_tree(const std::string& dir) {
  platform::UniqueFd fd;
  if (platform::open_host_directory(dir, &fd) != platform::Error::kNone) std::abort();
  return fd;
}

void BM_ListDirectory(benchmark::State& state) {
  const std::string dir = make_tree(static_cast<int>(state.range(0)));
  const platform::UniqueFd fd = open_tree(dir);
  std::vector<platform::DosEntry> entries;
  for (auto _ : state) {
    if (platform::list_directory(fd.get(), &entries) != platform::Error::kNone) {
      state.SkipWithError("directory not listed");
      break;
    }
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetComplexityN(state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListDirectory)
    ->Arg(300)
    ->Arg(3000)
    ->Arg(30000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_FindEntryOneCase(benchmark::State& state) {
  const std::string dir = make_tree(static_cast<int>(state.range(0)));
  const platform::UniqueFd fd = open_tree(dir);
  platform::DosEntry entry;
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::find_entry(fd.get(), "DIR00003 ", &entry));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FindEntryOneCase)->Arg(300)->Arg(30000)->Unit(benchmark::kMicrosecond);

// What the sweep does for every subdirectory of the root: "cd" into one that shows as an alias.
void BM_FindEntryAlias(benchmark::State& state) {
  const std::string dir = make_tree(static_cast<int>(state.range(0)));
  const std::string alias = platform::dos_alias("Holiday Photos 1", 1);
  const platform::UniqueFd fd = open_tree(dir);
  platform::DosEntry entry;
  for (auto _ : state) {
    if (platform::find_entry(fd.get(), alias, &entry) != platform::Error::kNone ||
        entry.host_name != "Holiday Photos 1") {
      state.SkipWithError("alias not found");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FindEntryAlias)->Arg(300)->Arg(30000)->Unit(benchmark::kMicrosecond);

// A name that no entry has and that is no alias, as when a new file is about to be made.
void BM_FindEntryMissing(benchmark::State& state) {
  const std::string dir = make_tree(static_cast<int>(state.range(0)));
  const platform::UniqueFd fd = open_tree(dir);
  platform::DosEntry entry;
  for (auto _ : state) {
    if (platform::find_entry(fd.get(), "New.Txt", &entry) != platform::Error::kFileNotFound) {
      state.SkipWithError("found a missing name");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FindEntryMissing)->Arg(300)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
