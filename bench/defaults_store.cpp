// The settings store with many keys (a file grown by hand or by another
// program; 400,000 keys make 52 MB): one save of the whole file, whose time
// must grow with the keys, not with their square (at 400,000 it took over a
// minute of the main thread), and reading the file back, as at start.

#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

class ManyKeys {
public:
    explicit ManyKeys(int count)
    {
        Defaults store(file(), time_);
        for (int i = 0; i < count; ++i)
            store.set(QStringLiteral("extra.setting.%1").arg(i * 7919 % count),
                      QStringLiteral("значение %1").arg(i));
        store.save();
    }
    QString file() const { return folder_.filePath(QStringLiteral("defaults.json")); }
    std::unique_ptr<Defaults> open() const { return std::make_unique<Defaults>(file(), time_); }

private:
    QTemporaryDir folder_;
    VirtualTime time_;
};

ManyKeys& keys(int count)
{
    static std::map<int, std::unique_ptr<ManyKeys>> made;
    std::unique_ptr<ManyKeys>& one = made[count];
    if (!one)
        one = std::make_unique<ManyKeys>(count);
    return *one;
}

void save(benchmark::State& state)
{
    const std::unique_ptr<Defaults> store = keys(int(state.range(0))).open();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->save());
    state.counters["bytes"] = double(QFileInfo(store->filePath()).size());
}
BENCHMARK(save)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void load(benchmark::State& state)
{
    ManyKeys& many = keys(int(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<Defaults> store = many.open();
        benchmark::DoNotOptimize(store->keys().size());
    }
}
BENCHMARK(load)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
