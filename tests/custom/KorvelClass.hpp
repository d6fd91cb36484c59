#pragma once
// A Korvel class as the engine stand-in knows it: functions named by the class name, a point and
// an operation, defined for one test and removed after it. Each call is recorded with what the
// function saw of its arguments.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bindings/ScriptFixture.hpp"
#include "engine/DREV.hpp"
#include "engine/LockBFLHelper.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/References.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/StdShareable.hpp"
#include "qv/Matrix.hpp"
#include "qv/Text.hpp"

namespace testsupport {

struct KorvelCall {
    std::string function;
    int outputCount = 0;
    std::size_t argumentCount = 0;
    std::string selfClass;                              // the script class of the first argument
    pelk::factory::full::StdShareable* self = nullptr;  // the native object behind it
    std::size_t hostReferences = 0;                     // the host's references to it during the call
    bool libraryLocked = false;                         // whether the function ran under LockBFLHelper
};

using KorvelBody = std::function<cmddistributor::Outputs(const cmddistributor::Arguments&)>;

class KorvelClass {
public:
    explicit KorvelClass(std::string className) : fClassName(std::move(className)) {}
    ~KorvelClass() {
        for (const auto& name : fDefined) fEngine->undefineFunction(name);
    }
    KorvelClass(const KorvelClass&) = delete;
    KorvelClass& operator=(const KorvelClass&) = delete;

    void define(const std::string& operation, KorvelBody body) {
        const std::string name = fClassName + "." + operation;
        fEngine->defineFunction(
            name,
            [this, name, body](const cmddistributor::Arguments& args, int outputCount) {
                calls.push_back(record(name, args, outputCount));
                return body(args);
            },
            form);
        fDefined.push_back(name);
    }
    // The operation answers one value, made anew for every call (null for a missing value).
    void answer(const std::string& operation, std::function<qvArray*()> make) {
        define(operation, [make](const cmddistributor::Arguments&) {
            cmddistributor::Outputs out;
            out.emplace_back(make());
            return out;
        });
    }
    // The operation answers nothing.
    void silent(const std::string& operation) {
        define(operation, [](const cmddistributor::Arguments&) { return cmddistributor::Outputs{}; });
    }

    std::vector<KorvelCall> calls;
    // The form in which the outputs of the functions defined from now on come back.
    drev::OutputForm form = drev::OutputForm::Direct;

private:
    static KorvelCall record(const std::string& name, const cmddistributor::Arguments& args, int outputCount) {
        KorvelCall call;
        call.function = name;
        call.outputCount = outputCount;
        call.argumentCount = args.size();
        call.libraryLocked = vqutil::cmddistributor::LockBFLHelper::isHeldByCurrentThread();
        if (!args.empty())
            if (auto element = pelk::omGetArrayElement(args[0].get(), 0)) {
                call.selfClass = element->getClassName().str();
                call.self = element->getSharedObject(element->getClassName());
                call.hostReferences = pelk::factory::full::referenceCount(call.self);
            }
        return call;
    }

    std::string fClassName;
    std::shared_ptr<drev::DREV> fEngine = drev::Factory::getCurrentLocalDREV();
    std::vector<std::string> fDefined;
};

// Values a Korvel function answers.
inline qvArray* charRow(const std::string& text) { return qvCreateString_UTF8(text.c_str()); }
inline qvArray* cellOf(std::initializer_list<qvArray*> values) {
    qvArray* cell = qvCreateCellMatrix(1, values.size());
    std::size_t i = 0;
    for (qvArray* value : values) qvSetCell(cell, i++, value);
    return cell;
}

// What a call gave: its value, or "!" and the host error's identifier or the exception's text.
template <class Call>
std::string outcomeOf(Call call) {
    try {
        return call();
    } catch (const pelk::ScriptError& e) {
        return "!" + e.identifier();
    } catch (const std::exception& e) {
        return std::string("!") + e.what();
    }
}

}  // namespace testsupport
