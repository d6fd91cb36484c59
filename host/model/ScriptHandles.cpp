// Elements reach scripts through the class-object system, which keeps one reference to an element
// while a script object of it lives; this tells it how the model's element classes let go of it.
#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/ElementImpl.hpp"
#include "model/ModelElement.hpp"
#include "model/Slot.hpp"
#include "model/TaskEvidence.hpp"
#include "pelk/COSInterface.hpp"

namespace {

void dropReference(void* element) { static_cast<bx::zero::ElementImpl*>(element)->removeRef(); }

const bool registered = [] {
    for (const bx::zero::MetaClass* metaClass :
         {&alm::Artifact::metaClass(), &alm::ArtifactStorage::metaClass(), &alm::Slot::metaClass(),
          &alm::TaskEvidence::metaClass(), &bx::zero::ModelElement::metaClass()})
        pelk::registerHandleClass(metaClass->getName(), &dropReference);
    return true;
}();

}  // namespace
