#include <exception>
#include <memory>
#include <string>

#include <cppmicroservices/BundleContext.h>
#include <cppmicroservices/logservice/LogService.hpp>

#include "alm_utils/Logger.hpp"
#include "foundation/cppmicroservices/DeclarativeServices.hpp"

namespace foundation::cppmicroservices {
namespace {

namespace ls = ::cppmicroservices::logservice;

// Hands the framework's problems to the host's logger under the stand-in's logger name, so that
// a component that fails is logged on either framework. Information and debug entries are the
// runtime's own chatter and stay out of the host's log.
class HostLogService final : public ls::LogService {
public:
    void Log(ls::SeverityLevel level, const std::string& message) override { forward(level, message, nullptr); }
    void Log(ls::SeverityLevel level, const std::string& message, const std::exception_ptr ex) override {
        forward(level, message, ex);
    }
    void Log(const ::cppmicroservices::ServiceReferenceBase&, ls::SeverityLevel level,
             const std::string& message) override {
        forward(level, message, nullptr);
    }
    void Log(const ::cppmicroservices::ServiceReferenceBase&, ls::SeverityLevel level, const std::string& message,
             const std::exception_ptr ex) override {
        forward(level, message, ex);
    }
    std::shared_ptr<ls::Logger> getLogger(const std::string&) const override { return nullptr; }
    std::shared_ptr<ls::Logger> getLogger(const ::cppmicroservices::Bundle&, const std::string&) const override {
        return nullptr;
    }

private:
    static void forward(ls::SeverityLevel level, const std::string& message, const std::exception_ptr& ex) {
        if (level != ls::SeverityLevel::LOG_ERROR && level != ls::SeverityLevel::LOG_WARNING) return;
        static const alm::utils::Logger logger("cppmicroservices", false);
        std::string text = message;
        if (ex) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                text += std::string(": ") + e.what();
            } catch (...) {
                text += ": unknown exception";
            }
        }
        logger.log(level == ls::SeverityLevel::LOG_ERROR ? alm::utils::kError : alm::utils::kWarn,
                   "cppmicroservices::logservice::LogService::Log()", 0, "{0}", text);
    }
};

}  // namespace

// The real framework's component runtime is a bundle of its own, found where the framework that
// the host was built against is installed.
void startDeclarativeServices(::cppmicroservices::Framework& framework) {
    auto context = framework.GetBundleContext();
    // Registered for the framework's lifetime; the handle is not needed to keep it.
    (void)context.RegisterService<ls::LogService>(std::make_shared<HostLogService>());
    for (auto& bundle : context.InstallBundles(ZQ_DECLARATIVE_SERVICES_BUNDLE)) bundle.Start();
}

}  // namespace foundation::cppmicroservices
