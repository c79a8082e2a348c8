# Tests of the main window, its commands and the helpers behind them.

miravesk_widget_test(window_helpers_tests WindowHelpersTest.cpp)
miravesk_widget_test(mainwindow_tests MainWindowTest.cpp)
miravesk_widget_test(mainwindow_files_tests MainWindowFilesTest.cpp)

# Not part of the test run: saves a picture of the window for the README (run under xvfb-run).
add_executable(mainwindow_screenshot MainWindowScreenshot.cpp)
target_link_libraries(mainwindow_screenshot PRIVATE Miravesk::ui Miravesk::options Qt6::Widgets)
