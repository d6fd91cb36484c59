#pragma once
// A handler service whose library needs a function of the absent dependency.
#include "bundles/handler_service/PlainHandlerService.hpp"

int absentDependencyAnswer();

class MissingDependencyService : public testsupport::PlainHandlerService {
public:
    MissingDependencyService() { answer = absentDependencyAnswer(); }
    int answer = 0;
};
