// Every custom test process runs without the installation: only run-time services exist.
#include <gtest/gtest.h>

#include "framework/HandlerServiceManager.hpp"

namespace {

class UnitTestingMode : public ::testing::Environment {
public:
    void SetUp() override { alm::HandlerServiceManager::setUnitTestingMode(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new UnitTestingMode);

}  // namespace
