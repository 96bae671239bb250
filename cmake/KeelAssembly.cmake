# Builds game code for Keel's loader. This file needs nothing but the target Keel::keel.

# keel_add_assembly(TARGET [NAME name] FOLDER folder SOURCES file... [DEPENDS assembly-target...])
#
# Builds FOLDER/NAME.dll.bytes, ready to be packed. NAME defaults to TARGET. FOLDER is where the
# packer looks for code, Assets/RawResources/HotFix under the assets; a relative one is taken from
# the current build folder. DEPENDS lists the assemblies that it calls, which are loaded before it.
function(keel_add_assembly target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;FOLDER" "SOURCES;DEPENDS")
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT arg_FOLDER)
    message(FATAL_ERROR "keel_add_assembly(${target}) needs FOLDER, the folder of the code assets, "
                        "such as \${PROJECT_BINARY_DIR}/assets/Assets/RawResources/HotFix")
  endif()
  cmake_path(ABSOLUTE_PATH arg_FOLDER BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE)

  add_library(${target} SHARED ${arg_SOURCES})
  target_link_libraries(${target} PUBLIC Keel::keel ${arg_DEPENDS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_NAME}
    PREFIX ""
    SUFFIX .dll.bytes
    LIBRARY_OUTPUT_DIRECTORY ${arg_FOLDER}
    # Without a search path, a dependency is the one that was loaded and never a file on disk.
    SKIP_BUILD_RPATH ON
    INSTALL_RPATH ""
    # Hidden symbols would give the assembly its own copies of the singletons in Keel's headers.
    CXX_VISIBILITY_PRESET default)
endfunction()
