# Build helpers: one static library per source folder, one test executable per folder
# with each test class registered as its own ctest entry.

set(TAVREL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# In a unity unit every source is an included file, so GCC warns of each class there that holds a
# member of a type with internal linkage (a test class and its helpers of an anonymous namespace):
# harmless inside one unit, and only noise.
if(TAVREL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TAVREL_WARNINGS -Wno-subobject-linkage)
endif()

# tavrel_unity(<target>): compiles the target's C++ sources in groups that share no file-local
# name (see cmake/unity_groups.py); a source not grouped compiles on its own.
function(tavrel_unity target)
  if(NOT TAVREL_UNITY OR NOT Python3_Interpreter_FOUND)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.cpp$")
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      # A source the build writes does not exist yet to be read: it compiles on its own.
      string(FIND "${abs}" "${CMAKE_BINARY_DIR}/" generated)
      if(NOT generated EQUAL 0)
        list(APPEND files ${abs})
      endif()
    endif()
  endforeach()
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py ${PROJECT_SOURCE_DIR}
                          ${target}_ 8 ${files}
                  OUTPUT_VARIABLE assignment RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(WARNING "unity groups of ${target} not worked out; its sources compile one by one")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${assignment}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^|]+)\\|(.+)$")
      set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # The sources list is read at configure time: a source edited to define a clashing name shows
  # as a redefinition; a new configure (touch a CMakeLists.txt) regroups.
endfunction()

# tavrel_library(<name> SOURCES ... [DEPS ...] [PCH core|widgets])
function(tavrel_library name)
  cmake_parse_arguments(A "" "PCH" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVREL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  tavrel_unity(${name})
  if(A_PCH STREQUAL "widgets")
    target_precompile_headers(${name} REUSE_FROM tavrel_pch_widgets)
  elseif(A_PCH STREQUAL "core")
    target_precompile_headers(${name} REUSE_FROM tavrel_pch_core)
  endif()
endfunction()

# tavrel_test(<folder> SOURCES ... DEPS ... CLASSES ClassA ClassB ...)
# Builds tst_<folder>; every class becomes the ctest entry <folder>.<Class>.
function(tavrel_test folder)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;CLASSES" ${ARGN})
  set(exe tst_${folder})
  add_executable(${exe} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${exe} PRIVATE ${A_DEPS} tavrel_testsupport Qt6::Test)
  tavrel_unity(${exe})
  # Test code is not where the time goes at run time; light optimisation compiles it faster.
  target_compile_options(${exe} PRIVATE ${TAVREL_WARNINGS} $<$<CONFIG:RelWithDebInfo>:-O1>)
  # A test file added to the folder must make moc run again, or its "X.moc" include is missing:
  # moc's own dependency list names only the headers it read, so a changed list of sources
  # drops moc's stamp and the next build runs it.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_sources.txt)
  string(JOIN "\n" sources_now ${A_SOURCES})
  set(sources_before "")
  if(EXISTS ${list_file})
    file(READ ${list_file} sources_before)
  endif()
  if(NOT sources_before STREQUAL sources_now)
    file(WRITE ${list_file} "${sources_now}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/timestamp)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  foreach(cls IN LISTS A_CLASSES)
    add_test(NAME ${folder}.${cls} COMMAND ${exe} ${cls})
    set_tests_properties(${folder}.${cls} PROPERTIES TIMEOUT ${A_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()

# tavrel_test_folder(<folder> DEPS ...): every <Class>Test.cpp in the folder holds the test class
# of the same name; each becomes its own ctest entry. Other .cpp files are fixtures.
function(tavrel_test_folder folder)
  cmake_parse_arguments(A "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  set(classes)
  foreach(t IN LISTS tests)
    get_filename_component(cls ${t} NAME_WE)
    list(APPEND classes ${cls})
  endforeach()
  tavrel_test(${folder} SOURCES ${srcs} DEPS ${A_DEPS} CLASSES ${classes} TIMEOUT ${A_TIMEOUT})
endfunction()

# tavrel_runtime_library(<target> <library file> <definition>): the target opens the C library at
# run time (platform/data/RuntimeLibrary.h) instead of linking it; <definition> carries the name
# the system loader knows it by (its SONAME, e.g. "libpq.so.5").
function(tavrel_runtime_library target library definition)
  get_filename_component(real "${library}" REALPATH)
  execute_process(COMMAND objdump -p "${real}" OUTPUT_VARIABLE headers ERROR_QUIET)
  if(headers MATCHES "SONAME +([^ \n]+)")
    set(soname "${CMAKE_MATCH_1}")
  else()
    get_filename_component(soname "${real}" NAME)
  endif()
  target_compile_definitions(${target} PRIVATE ${definition}="${soname}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
