# The series dialogs: which series are shown, the legend, and the display
# parameters of one series.
if(BRISVALE_BUILD_UI)
    target_sources(brisvale_ui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/LegendDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SeriesParamsDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ShownSeriesDialog.cpp)

    brisvale_add_test(seriesui_test QT
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/SeriesDialogsTest.cpp
        LIBS brisvale_ui)
endif()
