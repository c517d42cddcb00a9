# The program is built in layers, each a library of its own that may use only
# the layers below it:
#
#   records <- input <- reconcile <- protocol <- run <- {cli, app}
#
# Sources include headers by layer ("records/text.h"). Each layer's target
# sees its own folder and, through the layers it links, theirs; a header of a
# layer above is not on its include path at all, so including one fails to
# build. The view is a directory holding one link named after the layer.

function(veltran_add_layer target)
    cmake_parse_arguments(LAYER "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(view "${PROJECT_BINARY_DIR}/layers/${folder}")
    if(NOT EXISTS "${view}/${folder}")
        file(MAKE_DIRECTORY "${view}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${view}/${folder}" SYMBOLIC
             RESULT linked)
        if(NOT linked EQUAL 0)
            # Without links (Windows without the right to make them) every
            # layer sees every folder; the layering is checked where links work.
            message(STATUS "No link for the layer ${folder}: its includes are not fenced")
            set(view "${PROJECT_SOURCE_DIR}/src")
        endif()
    endif()
    add_library(${target} STATIC ${LAYER_SOURCES})
    target_include_directories(${target} PUBLIC "${view}")
    target_link_libraries(${target} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
endfunction()
