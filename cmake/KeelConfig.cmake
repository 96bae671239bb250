include(CMakeFindDependencyMacro)
find_dependency(glm)
find_dependency(nlohmann_json)
find_dependency(Threads)

include(${CMAKE_CURRENT_LIST_DIR}/KeelTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KeelAssembly.cmake)
