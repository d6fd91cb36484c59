#pragma once
// The script objects that serialized values in the fuzzer refer to, by position in this table; the
// seeds are written against the same table.
#include "engine/Serialization.hpp"
#include "pelk/COSInterface.hpp"

namespace fuzzsupport {

inline const vqutil::serialization::ObjectTable& objectTable() {
    static const auto* table = new vqutil::serialization::ObjectTable{
        std::make_shared<pelk::COSInterface>(pelk::internal::makeInterned("alm.Artifact")),
        std::make_shared<pelk::COSInterface>(pelk::internal::makeInterned("alm.Artifact")),
        std::make_shared<pelk::COSInterface>(pelk::internal::makeInterned("alm.ArtifactFactory")),
    };
    return *table;
}

}  // namespace fuzzsupport
