# Checks that every CppUnit suite of the sources runs in CI:
#   - no suite is registered in CppUnit's default registry (no test entry runs it);
#   - every named registry of the sources is run by a test entry, or is a fixture registry
#     that a test of another registry runs itself;
#   - every registry a test entry runs has at least one suite in the sources.
#
#   cmake -DROOT=<sources> [-DREGISTRIES=<a|b|...>] [-DFIXTURES=<a|b|...>]
#         [-DCTEST=<ctest> -DBUILD_DIR=<build tree>] -P CheckRegistries.cmake
#
# Without REGISTRIES the registries come from the test entries of the build tree, as
# `ctest --show-only=json-v1` lists them: the first argument of velmtest, the name of a
# "-t:NAME" switch (a bare "-t" runs "Regression"). Folders named build*, .git and tests/data
# are not scanned.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" fixtures "${FIXTURES}")

if(DEFINED REGISTRIES)
  string(REPLACE "|" ";" run_registries "${REGISTRIES}")
else()
  execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD_DIR}
                  OUTPUT_VARIABLE json RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed in ${BUILD_DIR}")
  endif()
  set(run_registries "")
  string(JSON test_count LENGTH "${json}" tests)
  math(EXPR last "${test_count} - 1")
  foreach(i RANGE ${last})
    string(JSON arg_count ERROR_VARIABLE no_command LENGTH "${json}" tests ${i} command)
    if(no_command OR arg_count EQUAL 0)
      string(JSON name GET "${json}" tests ${i} name)
      message(FATAL_ERROR "test entry ${name} has no command: its program is not built")
    endif()
    string(JSON program GET "${json}" tests ${i} command 0)
    get_filename_component(program "${program}" NAME)
    math(EXPR last_arg "${arg_count} - 1")
    foreach(a RANGE 1 ${last_arg})
      string(JSON arg GET "${json}" tests ${i} command ${a})
      if(program STREQUAL "velmtest" AND a EQUAL 1)
        list(APPEND run_registries "${arg}")
      elseif(arg MATCHES "^-t:(.+)$")
        list(APPEND run_registries "${CMAKE_MATCH_1}")
      elseif(arg STREQUAL "-t")
        list(APPEND run_registries "Regression")
      endif()
    endforeach()
  endforeach()
endif()

# Every registration of the sources.
set(files "")
file(GLOB children LIST_DIRECTORIES true "${ROOT}/*")
foreach(child IN LISTS children)
  get_filename_component(name "${child}" NAME)
  if(IS_DIRECTORY "${child}" AND NOT name MATCHES "^(build.*|\\.git)$")
    file(GLOB_RECURSE found "${child}/*.cpp" "${child}/*.h")
    list(APPEND files ${found})
  elseif(name MATCHES "\\.(cpp|h)$")
    list(APPEND files "${child}")
  endif()
endforeach()

set(errors "")
set(registered "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  if(shown MATCHES "^tests/data/")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "CPPUNIT_TEST_SUITE_(NAMED_)?REGISTRATION|CPPUNIT_REGISTRY_ADD")
  foreach(line IN LISTS lines)
    if(line MATCHES "CPPUNIT_TEST_SUITE_REGISTRATION *\\( *([A-Za-z0-9_:]+)")
      list(APPEND errors "${shown}: ${CMAKE_MATCH_1} is registered in CppUnit's default registry, which no test entry runs")
    elseif(line MATCHES "CPPUNIT_REGISTRY_ADD_TO_DEFAULT")
      list(APPEND errors "${shown}: a registry is added to CppUnit's default registry, which no test entry runs")
    elseif(line MATCHES "CPPUNIT_TEST_SUITE_NAMED_REGISTRATION *\\( *([A-Za-z0-9_:]+) *, *\"([^\"]+)\"")
      set(class "${CMAKE_MATCH_1}")
      set(registry "${CMAKE_MATCH_2}")
      list(APPEND registered "${registry}")
      if(NOT registry IN_LIST run_registries AND NOT registry IN_LIST fixtures)
        list(APPEND errors "${shown}: ${class} is registered in \"${registry}\", which no test entry runs")
      endif()
    elseif(line MATCHES "CPPUNIT_TEST_SUITE_NAMED_REGISTRATION|CPPUNIT_REGISTRY_ADD")
      list(APPEND errors "${shown}: a registration whose registry is not a plain name: ${line}")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES run_registries)
foreach(registry IN LISTS run_registries)
  if(NOT registry IN_LIST registered)
    list(APPEND errors "the test entry of registry \"${registry}\" runs no suite: none is registered under that name")
  endif()
endforeach()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Suites that CI does not run:\n  ${text}")
endif()
list(LENGTH run_registries run_count)
list(LENGTH files file_count)
message(STATUS "${run_count} registries run by test entries; every registration of ${file_count} files is among them")
