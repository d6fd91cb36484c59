#pragma once
// A task factory whose hook records the attribute map it was given, and answers a chosen
// evidence in place of the new one when told so.
#include "framework/AttributeMap.hpp"
#include "framework/TaskFactory.hpp"
#include "model/TaskEvidence.hpp"

namespace testsupport {

class RecordingTaskFactory : public alm::TaskFactory {
public:
    using TaskFactory::TaskFactory;
    int hookCalls = 0;
    alm::AttributeMap attributesAtHook;
    alm::TaskEvidence replacement;

protected:
    alm::TaskEvidence createTaskImpl(const alm::TaskEvidence& evidence, const alm::AttributeMap& attributes) override {
        ++hookCalls;
        attributesAtHook = attributes;
        return replacement ? replacement : evidence;
    }
};

}  // namespace testsupport
