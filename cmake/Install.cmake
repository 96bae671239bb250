# What a game needs to be built outside this tree: find_package(Keel) gives Keel::keel, the two
# programs and keel_add_assembly.

include(CMakePackageConfigHelpers)

set_target_properties(keel-pack keel-player PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS keel keel-pack keel-player EXPORT KeelTargets LIBRARY DESTINATION lib)
install(DIRECTORY src/ DESTINATION include/keel FILES_MATCHING PATTERN *.h
        REGEX "/src/(player|platform/desktop)$" EXCLUDE)

write_basic_package_version_file(KeelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT KeelTargets NAMESPACE Keel:: DESTINATION lib/cmake/Keel)
install(FILES cmake/KeelConfig.cmake cmake/KeelAssembly.cmake
              ${PROJECT_BINARY_DIR}/KeelConfigVersion.cmake
        DESTINATION lib/cmake/Keel)
