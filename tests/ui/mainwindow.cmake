# Tests of the main window, its commands and the helpers behind them.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

function(miravesk_window_test name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Miravesk::ui Miravesk::options Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

miravesk_window_test(window_helpers_tests WindowHelpersTest.cpp)
miravesk_window_test(mainwindow_tests MainWindowTest.cpp)
miravesk_window_test(mainwindow_files_tests MainWindowFilesTest.cpp)

# Not part of the test run: saves a picture of the window for the README (run under xvfb-run).
add_executable(mainwindow_screenshot MainWindowScreenshot.cpp)
target_link_libraries(mainwindow_screenshot PRIVATE Miravesk::ui Miravesk::options Qt6::Widgets)
