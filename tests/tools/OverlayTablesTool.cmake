# Runs tools/overlay-tables on small inputs: good outline-fitted lists pass
# into the generated tables, and every kind of broken input stops the build.
#
#   cmake -DTOOL=<overlay-tables> -DSPRITES=<resources/sprites> -DWORK=<dir> -P OverlayTablesTool.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)

# run(<name> <expect: pass|fail> <overlays file> <fitted text>)
function(run name expect overlays fitted)
    set(fitted_file ${WORK}/${name}.txt)
    file(WRITE ${fitted_file} "${fitted}")
    execute_process(
        COMMAND ${TOOL} --anchors ${SPRITES}/head-anchors.txt --overlays ${overlays}
                --fitted ${fitted_file} --output ${WORK}/${name}.cpp
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if((expect STREQUAL "pass" AND NOT result EQUAL 0) OR (expect STREQUAL "fail" AND result EQUAL 0))
        message(SEND_ERROR "${name}: expected to ${expect}, exit ${result}: ${error}")
    elseif(expect STREQUAL "fail" AND NOT error MATCHES "overlay-tables: .+")
        message(SEND_ERROR "${name}: failed without saying why")
    endif()
endfunction()

set(real ${SPRITES}/overlays.txt)

# (16,25) in index 2 packs to 2 * 1024 + 25 * 32 + 16 = 2864, (20,26) in index 4 to 4948.
run(good pass ${real} "table NeckTable::collar\n0: 16,25,2 20,26,4\n1: 16,25,2\n")
file(READ ${WORK}/good.cpp generated)
if(NOT generated MATCHES "NeckTable_collar_pixels\\[\\] = {\n    {2864}, {4948}, {2864},")
    message(SEND_ERROR "good: the collar's pixels are not in the generated tables")
endif()
if(NOT generated MATCHES "constinit const OverlayTable bowtie{};")
    message(SEND_ERROR "good: a fitted table without pixels is not defined empty")
endif()

run(undeclared fail ${real} "table NeckTable::cape\n0: 1,1,1\n")
run(placed-table fail ${real} "table HatTable::crown\n0: 1,1,1\n")
run(table-twice fail ${real} "table NeckTable::collar\n0: 1,1,1\ntable NeckTable::collar\n1: 1,1,1\n")
run(unworn-cell fail ${real} "table NeckTable::collar\n40: 1,1,1\n")
run(key-twice fail ${real} "table NeckTable::collar\n0: 1,1,1\n0: 2,2,1\n")
run(outside-cell fail ${real} "table NeckTable::collar\n0: 32,1,1\n")
run(index-too-big fail ${real} "table NeckTable::collar\n0: 1,1,64\n")
run(same-position fail ${real} "table NeckTable::collar\n0: 1,1,1 1,1,2\n")
run(no-pixels fail ${real} "table NeckTable::collar\n0:\n")
run(not-a-number fail ${real} "table NeckTable::collar\n0: 1,x,1\n")
run(no-table-line fail ${real} "0: 1,1,1\n")

# Broken overlay sources.
function(run_overlays name text)
    file(WRITE ${WORK}/${name}-overlays.txt "${text}")
    run(${name} fail ${WORK}/${name}-overlays.txt "")
endfunction()
run_overlays(unanchored-cell "overlay HatTable::crown\nside\n1\nat 5:0 0 0\n")
run_overlays(cell-twice "overlay HatTable::crown\nside\n1\nat 0:1 0 0\nat 0:1 1 1\n")
run_overlays(front-without-rows "overlay HatTable::crown\nside\n1\nfront\n1\n")
run_overlays(no-side "overlay HatTable::crown\noffset 0 0\n")
run_overlays(unknown-line "overlay HatTable::crown\nside\n1\ntilt 3\n")
run_overlays(off-every-cell "overlay HatTable::crown\nside\n1\noffset 40 0\n")
run_overlays(unqualified-name "overlay crown\nside\n1\n")
