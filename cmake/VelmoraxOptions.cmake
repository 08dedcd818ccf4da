# Compiler settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_AUTOMOC OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_program(VELM_CCACHE ccache)
if(VELM_CCACHE)
  # Precompiled headers need the relaxed ccache checks.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=true ${VELM_CCACHE})
endif()

option(VELM_WERROR "Treat warnings as errors" ON)
option(VELM_SANITIZE "Build with AddressSanitizer and UBSan" OFF)

add_compile_definitions(QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS _TURN_OFF_PLATFORM_STRING)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(VELM_WERROR)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 warns of an impossible copy size inside libstdc++'s own
  # operator+(const char*, std::string&&) (GCC bugs 105329 and 105651), wherever a test
  # message is joined that way; the warnings say nothing about our code there.
  add_compile_options($<$<CONFIG:Release>:-Wno-stringop-overflow> $<$<CONFIG:Release>:-Wno-array-bounds>
                      $<$<CONFIG:Release>:-Wno-restrict>)
endif()
option(VELM_FUZZ "Build the libFuzzer targets of fuzz/ (clang; address and UB sanitizers)" OFF)
if(VELM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELM_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised reads
  # inside libstdc++ (std::regex) that the normal builds do not see.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
if(VELM_SANITIZE)
  # Undefined behaviour fails the run like a memory error, instead of a printed note.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised reads
  # inside libstdc++ (std::regex) that the normal builds do not see.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# velm_library(<target> <folder-libs...> SOURCES <files...>)
# One static library per folder; the project root is the include root ("foundation/Xml.h").
function(velm_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  endif()
endfunction()
