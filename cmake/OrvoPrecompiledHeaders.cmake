# Precompiled headers for the targets whose sources all pull in the same heavy headers (Qt,
# the standard library, GoogleTest). Each target compiles its own set once: the sets differ
# by target (the core never sees Qt Gui), and a header compiled with other definitions would
# be refused by the compiler anyway.
# The fuzz build compiles only the core, with clang and its own instrumentation: it gains
# little from them, so they are off there unless asked for.
if(ORVO_FUZZ)
    set(orvo_pch_default OFF)
else()
    set(orvo_pch_default ON)
endif()
option(ORVO_PRECOMPILED_HEADERS "Precompile the common Qt and standard headers"
    ${orvo_pch_default})

set(ORVO_PCH_CORE
    <algorithm> <array> <chrono> <cmath> <cstdint> <exception> <functional> <map> <memory>
    <mutex> <optional> <string> <utility> <variant> <vector>
    <QByteArray> <QHash> <QList> <QObject> <QSet> <QString> <QStringList> <QUrl> <QVariant>
    <QCoro/QCoroTask>)
set(ORVO_PCH_GUI <QColor> <QFont> <QPainter> <QWidget> <QLabel> <QBoxLayout>)
set(ORVO_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

# Kinds, any of: CORE, GUI, TESTS.
function(orvo_precompile_headers target)
    cmake_parse_arguments(ARG "CORE;GUI;TESTS" "" "" ${ARGN})
    if(NOT ORVO_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers)
    if(ARG_CORE)
        list(APPEND headers ${ORVO_PCH_CORE})
    endif()
    if(ARG_GUI)
        list(APPEND headers ${ORVO_PCH_GUI})
    endif()
    if(ARG_TESTS)
        list(APPEND headers ${ORVO_PCH_TESTS})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Gives a target the set compiled for another, which must be compiled with the same options
# (the compiler refuses a set made otherwise, and the build fails on its warning). A compiled
# set takes about 180 MB under the sanitizers: the test programs share two of them.
function(orvo_reuse_precompiled_headers target donor)
    if(ORVO_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    endif()
endfunction()
