// Writes small valid serialized values, one file each, into the folder given: the seeds of the
// fuzzer, against its object table.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/serialized/FuzzObjects.hpp"
#include "qv/Text.hpp"

namespace {

using cmddistributor::Outputs;

// Wraps one value as a list of one output, which takes the raw pointer over. A null pointer still
// makes an entry, so "missing" differs from "none", which has no outputs at all.
Outputs one(qvArray* value) {
    Outputs out;
    out.emplace_back(value);
    return out;
}

qvArray* records() {
    const char* fields[] = {"Type", "Address", "ParentType", "ParentAddress"};
    qvArray* array = qvCreateStructMatrix(1, 2, 4, fields);
    // The first record has "t" in each field, the second empty texts.
    for (std::size_t i = 0; i < 2; ++i)
        for (const char* field : fields) qvSetField(array, i, field, qvCreateString_UTF8(i ? "" : "t"));
    return array;
}

qvArray* cellOfTexts() {
    // The third element is left unset, so the seed covers a missing value beside a text and a
    // nested cell.
    qvArray* cell = qvCreateCellMatrix(1, 3);
    qvSetCell(cell, 0, qvCreateString_UTF8("a"));
    qvArray* inner = qvCreateCellMatrix(1, 1);
    qvSetCell(inner, 0, qvCreateString_UTF8("nested"));
    qvSetCell(cell, 1, inner);
    return cell;
}

qvArray* objects() {
    const auto& table = fuzzsupport::objectTable();
    // The two objects set share the array's class; the third element stays without an object.
    qvArray* array = qvCreateObjectMatrix(1, 3, "alm.Artifact");
    qvSetObjectElement(array, 0, table[0]);
    qvSetObjectElement(array, 1, table[1]);
    return array;
}

qvArray* mixed() {
    qvArray* cell = qvCreateCellMatrix(2, 2);
    qvSetCell(cell, 0, qvCreateLogicalScalar(true));
    qvArray* ints = qvCreateNumericMatrix(1, 2, qvINT32_CLASS);
    // Only the second element is set; a negative number exercises the sign.
    qvSetNumber(ints, 1, -7);
    qvSetCell(cell, 1, ints);
    qvArray* strings = qvCreateStringMatrix(1, 1);
    qvSetString(strings, 0, u"s");
    qvSetCell(cell, 2, strings);
    qvSetCell(cell, 3, qvCreateFunctionHandle("K.f"));
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, Outputs>> seeds;
    seeds.emplace_back("text", one(qvCreateString_UTF8("KText")));
    seeds.emplace_back("empty", one(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS)));
    seeds.emplace_back("missing", one(nullptr));
    seeds.emplace_back("logical", one(qvCreateLogicalScalar(true)));
    seeds.emplace_back("number", one(qvCreateDoubleScalar(0.5)));
    seeds.emplace_back("cell", one(cellOfTexts()));
    seeds.emplace_back("records", one(records()));
    seeds.emplace_back("objects", one(objects()));
    seeds.emplace_back("mixed", one(mixed()));
    seeds.emplace_back("none", Outputs{});
    for (const auto& [name, outputs] : seeds) {
        const auto value = vqutil::serialization::serialize(outputs);
        // The folder must exist, as a stream does not create it; opening then fails and the
        // program returns 1, while wrong usage returns 2.
        std::ofstream file(std::string(argv[1]) + "/" + name + ".bin", std::ios::binary);
        // Only the bytes are saved, not the object list beside them. The fuzzer supplies
        // objectTable() when it reads them, so changing that table's order changes what the
        // "objects" seed refers to.
        file.write(reinterpret_cast<const char*>(value.bytes.data()), static_cast<std::streamsize>(value.bytes.size()));
        if (!file) return 1;
    }
    return 0;
}
