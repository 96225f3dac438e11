# Installs the build into a temporary prefix and checks what a desktop finds there: the
# programs, a valid desktop entry that opens the application's links, and its icon.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallTest.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

foreach(program orvo-calendar orvo-agenda-widget orvo-agenda-launcher)
    if(NOT EXISTS "${PREFIX}/bin/${program}")
        message(FATAL_ERROR "${program} is not installed")
    endif()
endforeach()
set(entry "${PREFIX}/share/applications/com.mavelin.orvo.agenda.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/com.mavelin.orvo.agenda.svg")
foreach(path "${entry}" "${icon}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is not installed")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE valid
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()

file(READ "${entry}" text)
foreach(line "Exec=orvo-calendar %u"
             "MimeType=x-scheme-handler/orvocalendar;x-scheme-handler/orvoagenda;"
             "Icon=com.mavelin.orvo.agenda")
    string(FIND "${text}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()
string(REGEX MATCH "X-Orvo-Build=[0-9]+\n" build "${text}")
if(build STREQUAL "")
    message(FATAL_ERROR "the desktop entry does not carry the build number")
endif()

# The widget program's own entry, which opens its gallery.
set(widget_entry "${PREFIX}/share/applications/com.mavelin.orvo.agenda.widget.desktop")
execute_process(COMMAND "${VALIDATE}" "${widget_entry}" RESULT_VARIABLE valid
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (widgets): ${said}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
