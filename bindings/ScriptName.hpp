#pragma once
// The script class name of each native class that Korvel sees, known without an object (the
// objects report the same name through getFullyQualifiedPelkTypeName()).
namespace alm {
class ArtifactFactory;
class ArtifactHandler;
class HandlerServiceManager;
class HandlerServiceMetaData;
class IHandlerService;
class IStorageHandler;
class TaskFactory;
namespace gdb {
class Graph;
}
}  // namespace alm

namespace alm::ki {

template <class T>
struct ScriptName;

template <>
struct ScriptName<ArtifactFactory> {
    static constexpr const char* value = "alm.ArtifactFactory";
};
template <>
struct ScriptName<ArtifactHandler> {
    static constexpr const char* value = "alm.ArtifactHandler";
};
template <>
struct ScriptName<TaskFactory> {
    static constexpr const char* value = "alm.TaskFactory";
};
template <>
struct ScriptName<IHandlerService> {
    static constexpr const char* value = "alm.HandlerService";
};
template <>
struct ScriptName<HandlerServiceManager> {
    static constexpr const char* value = "alm.HandlerServiceManager";
};
template <>
struct ScriptName<HandlerServiceMetaData> {
    static constexpr const char* value = "alm.HandlerServiceMetaData";
};

template <>
struct ScriptName<gdb::Graph> {
    static constexpr const char* value = "alm.Graph";
};
template <>
struct ScriptName<IStorageHandler> {
    static constexpr const char* value = "alm.StorageHandler";
};

}  // namespace alm::ki
