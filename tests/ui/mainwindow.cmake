# Tests of the main window, its commands and the helpers behind them.

miravesk_widget_test(window_helpers_tests WindowHelpersTest.cpp)
miravesk_widget_test(mainwindow_tests MainWindowTest.cpp)
miravesk_widget_test(mainwindow_files_tests MainWindowFilesTest.cpp)

# Not part of the test run: saves a picture of the window for the README (run under xvfb-run).
add_executable(mainwindow_screenshot MainWindowScreenshot.cpp)
target_link_libraries(mainwindow_screenshot PRIVATE Miravesk::ui Miravesk::options Qt6::Widgets)

# The helpers' tests reach the window's private headers.
target_include_directories(window_helpers_tests PRIVATE ${PROJECT_SOURCE_DIR}/ui)
target_include_directories(mainwindow_tests PRIVATE ${PROJECT_SOURCE_DIR}/ui)

add_executable(font_units_tests FontUnitsTest.cpp)
target_include_directories(font_units_tests PRIVATE ${PROJECT_SOURCE_DIR}/ui)
target_link_libraries(font_units_tests PRIVATE Miravesk::options GTest::gtest_main)
gtest_discover_tests(font_units_tests DISCOVERY_MODE PRE_TEST)
