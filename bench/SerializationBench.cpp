// Reading serialized outputs back into arrays: 100,000 fields in all, each holding a number, as
// structs of N fields (100,000 / N structs), read from their bytes and released again per
// iteration. The values, the bytes and the memory they take are the same for every N, so the
// cost per field should not depend on how many fields a struct has. What does depend on it is the
// cache: the name tables of a struct of 1,000 or 10,000 fields stay in it, those of 100,000 do not,
// and each of that struct's fields costs a miss or two more.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/LockBFLHelper.hpp"
#include "engine/Serialization.hpp"

namespace {

namespace ser = vqutil::serialization;

constexpr std::size_t kFieldsInAll = 100000;

// The bytes of the given number of 1x1 structs, each with the given fields: the k-th named
// "field<k>" and holding k.
ser::SerializedValue structsOfFields(std::size_t structs, std::size_t fields) {
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    for (std::size_t k = 0; k < fields; ++k) names.push_back("field" + std::to_string(k));
    for (const auto& name : names) pointers.push_back(name.c_str());
    cmddistributor::Outputs outputs;
    for (std::size_t s = 0; s < structs; ++s) {
        outputs.emplace_back(qvCreateStructMatrix(1, 1, fields, pointers.data()));
        for (std::size_t k = 0; k < fields; ++k)
            qvSetField(outputs.back().get(), 0, pointers[k], qvCreateDoubleScalar(double(k)));
    }
    return ser::serialize(outputs);
}

void BM_DeserializeStructs(benchmark::State& state) {
    const auto fields = static_cast<std::size_t>(state.range(0));
    const ser::SerializedValue value = structsOfFields(kFieldsInAll / fields, fields);
    vqutil::cmddistributor::LockBFLHelper library;
    for (auto _ : state) {
        const cmddistributor::Outputs outputs = ser::deserialize(value);
        benchmark::DoNotOptimize(outputs.data());
    }
    state.counters["per_field"] = benchmark::Counter(
        double(kFieldsInAll), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeserializeStructs)->ArgName("fields")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
