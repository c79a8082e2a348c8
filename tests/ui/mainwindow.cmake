# Tests of the main window, its commands and the helpers behind them.

miravesk_test(window_helpers_tests WIDGETS UI_INTERNALS SOURCES WindowHelpersTest.cpp)
miravesk_test(mainwindow_tests WIDGETS UI_INTERNALS SOURCES MainWindowTest.cpp)
miravesk_test(mainwindow_files_tests WIDGETS SOURCES MainWindowFilesTest.cpp)
miravesk_test(mainwindow_live_work_tests WIDGETS UI_INTERNALS SOURCES MainWindowLiveWorkTest.cpp)
miravesk_test(reverse_command_tests WIDGETS SOURCES ReverseCommandTest.cpp)
miravesk_test(font_units_tests UI_INTERNALS SOURCES FontUnitsTest.cpp)

# Not part of the test run: saves a picture of the window for the README (run under xvfb-run).
add_executable(mainwindow_screenshot MainWindowScreenshot.cpp)
target_link_libraries(mainwindow_screenshot PRIVATE Miravesk::ui Miravesk::options Qt6::Widgets)

miravesk_test(window_command_line_tests WIDGETS SOURCES WindowCommandLineTest.cpp)
target_compile_definitions(window_command_line_tests PRIVATE
    MIRAVESK_WINDOW_PROGRAM="$<TARGET_FILE:miravesk>" MIRAVESK_VERSION="${PROJECT_VERSION}")
add_dependencies(window_command_line_tests miravesk)
miravesk_test(mainwindow_long_work_tests WIDGETS UI_INTERNALS SOURCES MainWindowLongWorkTest.cpp)
miravesk_test(window_placement_tests WIDGETS SOURCES WindowPlacementTest.cpp)
