# Build helpers shared by every folder.
#
# Framework libraries are CMake OBJECT libraries: every object file of a library is linked into each
# executable or shared library that uses it, so static start-up registrations are never dropped by
# the linker. Object files only reach targets that link the object library directly, so executables
# use pellix_link(), which also links everything the named libraries depend on.

# pellix_add_library(<name> DIRS <folders relative to the source root> [DEPS <pellix libs>] [LIBS <other libs>])
# Takes every .cpp and .c file of the listed folders (not their subfolders).
function(pellix_add_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    list(APPEND sources ${empty})
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Common ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_LIBS})
  set_property(TARGET ${name} PROPERTY PELLIX_DEPS ${A_DEPS})
endfunction()

# pellix_link(<target> <pellix libs>...): links the object files of the libraries and of all
# the libraries they depend on.
function(pellix_link target)
  set(all)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib IN_LIST all)
      list(APPEND all ${lib})
      get_property(deps TARGET ${lib} PROPERTY PELLIX_DEPS)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  target_link_libraries(${target} PRIVATE ${all})
endfunction()

# pellix_add_test(<name> DIRS <test folders> LINK <pellix libs> [LIBS <other libs>] [LABELS <labels>])
# One GoogleTest executable per area; tests labelled "threads" also run under ThreadSanitizer.
function(pellix_add_test name)
  cmake_parse_arguments(A "" "" "DIRS;LINK;LIBS;LABELS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  pellix_link(${name} ${A_LINK})
  target_link_libraries(${name} PRIVATE PellixTestSupport GTest::gtest GTest::gmock GTest::gtest_main ${A_LIBS})
  # Tests that read files of the source tree (resources, fixtures) find it here, not through __FILE__,
  # whose form depends on the compiler launcher.
  target_compile_definitions(${name} PRIVATE "PELLIX_SOURCE_ROOT=\"${PROJECT_SOURCE_DIR}\"")
  # One CTest entry per executable: a sanitizer build spends a large part of a second starting each
  # process, so one process per test case would dominate the run. GoogleTest names failing cases.
  set(labels unit ${A_LABELS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600)
  if("threads" IN_LIST A_LABELS)
    add_dependencies(pellix_threads_tests ${name})
  endif()
endfunction()

# pellix_add_bench(<name> SOURCES <files> LINK <pellix libs> [LIBS <other libs>])
function(pellix_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK;LIBS" ${ARGN})
  # Every benchmark counts heap allocations through the shared replacement of operator new.
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/Bench/Support/AllocationCounter.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Bench)
  pellix_link(${name} ${A_LINK})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${A_LIBS})
endfunction()
