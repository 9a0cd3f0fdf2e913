# Draws every page tab-host knows offscreen: each must come up from an empty
# home and give a picture that is more than the window's plain background.
#
#   cmake -DTOOL=<tab-host> -DWORK=<dir> -P TabHostTool.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/config)
set(ENV{XDG_STATE_HOME} ${WORK}/home/state)
set(ENV{XDG_DATA_HOME} ${WORK}/home/data)
set(ENV{QT_QPA_PLATFORM} offscreen)

execute_process(COMMAND ${TOOL} --list RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tab-host --list: exit ${result}: ${error}")
endif()

execute_process(COMMAND ${TOOL} no-such-page RESULT_VARIABLE result ERROR_VARIABLE error)
if(result EQUAL 0 OR NOT error MATCHES "tab-host --list")
    message(SEND_ERROR "an unknown page: exit ${result}, \"${error}\"")
endif()

string(REGEX MATCHALL "(^|\n)[^ \n]+" names "${listing}")
foreach(name ${names})
    string(STRIP "${name}" name)
    set(shot ${WORK}/${name}.png)
    execute_process(COMMAND ${TOOL} ${name} --shot ${shot} RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0 OR NOT EXISTS ${shot})
        message(SEND_ERROR "${name}: exit ${result}, no picture: ${error}")
        continue()
    endif()
    # A PNG of one flat colour compresses to next to nothing.
    file(SIZE ${shot} size)
    if(size LESS 2000)
        message(SEND_ERROR "${name}: the picture (${size} bytes) shows nothing but the background")
    endif()
endforeach()
