# Installs a man page gzipped, as Debian keeps them, into the section its
# name ends in.
function(veltran_install_man_page page)
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${name})
    set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_CURRENT_BINARY_DIR}/${name}
        COMMAND gzip -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/${name}
        DEPENDS ${page}
        VERBATIM)
    add_custom_target(man_${name} ALL DEPENDS ${gz})
    install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
