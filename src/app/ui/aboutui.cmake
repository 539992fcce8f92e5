# The About box and the help. The help files of res/help are copied into the
# program's folder at build, so the build tree runs as installed.
file(GLOB BRISVALE_HELP_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/help/*)
set(BRISVALE_HELP_OUTPUTS)
foreach(help_file IN LISTS BRISVALE_HELP_FILES)
    get_filename_component(help_name ${help_file} NAME)
    add_custom_command(
        OUTPUT ${BRISVALE_OUTPUT_DIR}/${help_name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BRISVALE_OUTPUT_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help_file} ${BRISVALE_OUTPUT_DIR}/${help_name}
        DEPENDS ${help_file}
        COMMENT "Copying the help file ${help_name}"
        VERBATIM)
    list(APPEND BRISVALE_HELP_OUTPUTS ${BRISVALE_OUTPUT_DIR}/${help_name})
endforeach()
add_custom_target(brisvale_help ALL DEPENDS ${BRISVALE_HELP_OUTPUTS})

if(BRISVALE_BUILD_UI)
    target_sources(brisvale_ui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Help.cpp)
    if(TARGET brisvale)
        add_dependencies(brisvale brisvale_help)
    endif()

    brisvale_add_test(aboutui_test QT
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/AboutDialogTest.cpp
        LIBS brisvale_ui)
    if(TARGET aboutui_test)
        # The test reads the help file where the program finds it.
        add_dependencies(aboutui_test brisvale_help)
    endif()
endif()
