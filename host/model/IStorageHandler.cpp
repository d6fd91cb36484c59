/*
 * Supplies the default sharing type and script class name for storage handlers.
 */
#include "model/IStorageHandler.hpp"

namespace alm {

IStorageHandler::~IStorageHandler() = default;

int IStorageHandler::getSharingType() const { return 0; }

const char* IStorageHandler::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

}  // namespace alm
