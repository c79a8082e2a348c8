# Tests of the recoding rules dialog, the About dialog and the toolbar pictures, and the tool that
# takes the dialogs' screenshots for the README.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

function(miravesk_dialog_test name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Miravesk::ui Miravesk::options Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

miravesk_dialog_test(options_tests OptionsFormTest.cpp)
miravesk_dialog_test(about_tests AboutBoxTest.cpp)
miravesk_dialog_test(icons_tests IconsTest.cpp)

# Not a test: run by hand under a virtual X server to refresh the README's pictures.
add_executable(dialog_screenshots ${PROJECT_SOURCE_DIR}/tools/screenshots/DialogScreenshots.cpp)
target_link_libraries(dialog_screenshots
    PRIVATE Miravesk::ui Miravesk::options Qt6::Test Qt6::Widgets)
