#pragma once
// The script class name of each native class that Korvel sees, known without an object: the
// name that the class's objects report through getFullyQualifiedPelkTypeName().
namespace alm::ki {

template <class T>
struct ScriptName {
    static constexpr const char* value = T::kPelkTypeName;
};

}  // namespace alm::ki
