# Warnings are errors for the project's own targets; third-party headers come in as
# system includes through their imported targets and are left alone.
function(orvo_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
        -Wconversion -Wsign-conversion -Wdouble-promotion
        -Wimplicit-fallthrough
        # Option structs are filled with designated initializers that leave the rest default.
        -Wno-missing-field-initializers
        # GCC's form follows optimised code paths and, at -O2 and above, reports paths
        # through Qt's inlined widget code that cannot happen; clang's is precise.
        $<$<CXX_COMPILER_ID:Clang>:-Wnull-dereference>
        # In a batch compiled as one (CMAKE_UNITY_BUILD), GCC takes every file but the first
        # for a header, and a type of one file that holds another's file-local type for a
        # header's type that could differ between files.
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:${ORVO_UNITY_BUILD}>>:-Wno-subobject-linkage>)
endfunction()

# How the project's code uses Qt: every target that includes the project's headers is compiled
# with these.
set(ORVO_QT_DEFINITIONS QT_NO_KEYWORDS QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)

# A library of the project: its sources, warnings, and the include root so that headers
# are reached as "platform/foundation/Date.h" or "RoridoDizi/EventModel.h".
function(orvo_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${target} ${ORVO_LIBRARY_TYPE} ${ARG_SOURCES})
    orvo_set_warnings(${target})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    target_compile_definitions(${target} PUBLIC ${ORVO_QT_DEFINITIONS})
endfunction()
