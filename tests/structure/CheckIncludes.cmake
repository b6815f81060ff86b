# Call down, signal up: every #include "folder/..." of a source file must point to its own
# floor or a lower one. Run as `cmake -DROOT=<source tree> -P CheckIncludes.cmake`; it fails
# naming each include that points up.
#
# The floors, lowest first. Folders of one floor may include each other; engine/ and
# platform/ include nothing of the game. The feature folders each have a floor of their own:
# the kitchen knows nothing of the shop, the menu or the festival, the shop nothing of the
# menu, and the festival uses them all.
set(FLOORS
    "engine platform"
    "Models"
    "state"
    "Networking"
    "shell"
    "gameplay"
    "shop"
    "menu"
    "festival"
    "scenes"
    "app")

if(NOT ROOT)
    message(FATAL_ERROR "CheckIncludes: pass -DROOT=<source tree>")
endif()

set(_all_folders "")
set(_level 0)
foreach(floor IN LISTS FLOORS)
    string(REPLACE " " ";" _folders "${floor}")
    foreach(folder IN LISTS _folders)
        set(_floor_of_${folder} ${_level})
        list(APPEND _all_folders ${folder})
    endforeach()
    math(EXPR _level "${_level} + 1")
endforeach()

set(_violations "")
set(_checked 0)
foreach(folder IN LISTS _all_folders)
    file(GLOB_RECURSE _sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp"
         "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.cc")
    foreach(source IN LISTS _sources)
        math(EXPR _checked "${_checked} + 1")
        file(STRINGS "${ROOT}/${source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
        foreach(line IN LISTS _includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z_]+)/.*$" "\\1" _target "${line}")
            if(NOT DEFINED _floor_of_${_target})
                continue()  # a library's own folder (gtest/, nlohmann/, SDL2/, ...)
            endif()
            if(_floor_of_${_target} GREATER _floor_of_${folder})
                string(STRIP "${line}" _shown)
                list(APPEND _violations "${source}: ${_shown} (${folder} is below ${_target})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(_checked EQUAL 0)
    message(FATAL_ERROR "CheckIncludes: no source files under ${ROOT}")
endif()
if(_violations)
    list(LENGTH _violations _count)
    string(REPLACE ";" "\n  " _shown "${_violations}")
    message(FATAL_ERROR "${_count} include(s) point to a higher floor:\n  ${_shown}")
endif()
message(STATUS "CheckIncludes: ${_checked} files, every include points to its own or a lower floor")
