#include "custom/internal/EvaluateSync.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "custom/internal/CallValues.hpp"
#include "engine/CmdDistributor.hpp"
#include "engine/DREV.hpp"
#include "engine/RuntimeException.hpp"
#include "engine/Serialization.hpp"
#include "engine/VQNoOutputStreamBuffer.hpp"
#include "engine/Verify.hpp"

namespace alm::services {
namespace {

// The sink flags and the execution status that the host gives these meanings; the values are fixed.
const int kErrSinkTraits[] = {4, 6};
const int kNoCmdDistributorStatus = 2;

cmddistributor::RunOptions runOptions() {
    cmddistributor::RunOptions options;
    // Whatever the function writes to its error stream is dropped.
    options.setErrStream(std::make_shared<::services::io::VQNoOutputStreamBuffer>(),
                         vqutil::io::SinkTraits{kErrSinkTraits[0], kErrSinkTraits[1]});
    options.setDequeueMode(cmddistributor::DequeueWhileWaiting);
    return options;
}

// How each result type is read from the first output, and its name where a form of outputs has no
// conversion into it.
template <class Result>
struct ResultType;
template <>
struct ResultType<bool> {
    static constexpr const char* kName = "bool";
    static bool from(const qvArray* value) { return toBool(value); }
};
template <>
struct ResultType<Artifact> {
    static constexpr const char* kName = "alm::Artifact";
    static Artifact from(const qvArray* value) { return toArtifact(value); }
};
template <>
struct ResultType<std::u16string> {
    static constexpr const char* kName = "std::u16string";
    static std::u16string from(const qvArray* value) { return toUString(value); }
};
template <>
struct ResultType<std::vector<std::u16string>> {
    static constexpr const char* kName = "std::vector<std::u16string>";
    static std::vector<std::u16string> from(const qvArray* value) { return toUStringList(value); }
};
template <>
struct ResultType<std::vector<AddressAndType>> {
    static constexpr const char* kName = "std::vector<alm::AddressAndType>";
    static std::vector<AddressAndType> from(const qvArray* value) { return toAddressAndTypes(value); }
};

// What the distributor makes of the outputs once the function has run.
template <class Result>
struct ConvertOutputs {
    Result operator()(cmddistributor::Outputs& outputs) const {
        if constexpr (!std::is_void_v<Result>) {
            vqutil::cmddistributor::detail::verifyMinimumOutputSize(outputs, 1);
            return ResultType<Result>::from(outputs[0].get());
        }
    }
    // Outputs that came back as bytes: the host's arrays are read back and converted by the same
    // rules under the function-library lock; the data-array form has no conversion into these types.
    Result operator()(const vqutil::serialization::SerializedValue& serialized) const {
        if constexpr (!std::is_void_v<Result>) {
            if (serialized.format() == vqutil::serialization::Format::DataArrays)
                throw std::runtime_error(std::string(ResultType<Result>::kName) +
                                         " not convertible from serialized value.");
            return vqutil::serialization::convertSerialized(serialized, *this);
        }
    }
};

}  // namespace

template <class Result, class... Inputs>
Result evaluateSync(const std::string& functionName, const std::shared_ptr<pelk::factory::full::StdShareable>& object,
                    const char* sourceTag, const Inputs&... inputs) {
    const int outputCount = std::is_void_v<Result> ? 0 : 1;
    const cmddistributor::RunOptions options = runOptions();
    const auto engine = drev::Factory::getCurrentLocalDREV();
    const auto distributor = engine->getCmdDistributor();

    boost::future<Result> future;
    if (!distributor) {
        future = cmddistributor::makeFailedFuture<Result>(std::make_exception_ptr(
            cmddistributor::RuntimeException(kNoCmdDistributorStatus, "No CmdDistributor available")));
    } else {
        cmddistributor::Arguments arguments;
        // Room first, so that no converted value is left without an owner if growing fails.
        arguments.reserve(1 + sizeof...(Inputs));
        arguments.emplace_back(toHostValue(object));
        (arguments.emplace_back(toHostValue(inputs)), ...);
        auto request = std::make_unique<cmddistributor::FEvalCmdRequest>(
            functionName, std::move(arguments), outputCount, options.getOutSink(), options.getErrSink(), sourceTag);
        future = distributor->enqueueWithFuture<Result>(std::move(request), options, ConvertOutputs<Result>());
    }
    return future.get();
}

using Shared = std::shared_ptr<pelk::factory::full::StdShareable>;
template void evaluateSync<void>(const std::string&, const Shared&, const char*);
template bool evaluateSync<bool>(const std::string&, const Shared&, const char*);
template std::vector<AddressAndType> evaluateSync<std::vector<AddressAndType>>(const std::string&, const Shared&,
                                                                               const char*);
template std::u16string evaluateSync<std::u16string, std::u16string>(const std::string&, const Shared&, const char*,
                                                                     const std::u16string&);
template std::u16string evaluateSync<std::u16string, std::u16string, Artifact>(const std::string&, const Shared&,
                                                                               const char*, const std::u16string&,
                                                                               const Artifact&);
template Artifact evaluateSync<Artifact, Artifact>(const std::string&, const Shared&, const char*, const Artifact&);
template std::vector<std::u16string> evaluateSync<std::vector<std::u16string>, std::vector<Slot>>(
    const std::string&, const Shared&, const char*, const std::vector<Slot>&);
template std::vector<std::u16string> evaluateSync<std::vector<std::u16string>, std::vector<std::u16string>>(
    const std::string&, const Shared&, const char*, const std::vector<std::u16string>&);

}  // namespace alm::services
