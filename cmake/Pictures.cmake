# Renders ui/pictures/<name>.svg with the picture tool (tools/picturegen) to
# pictures/<name>-<size>.png in the current build folder, once for each size given after the
# list name, and appends the PNG files to that list.
function(miravesk_render_picture name files)
    set(svg ${PROJECT_SOURCE_DIR}/ui/pictures/${name}.svg)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    set(pngs)
    foreach(size ${ARGN})
        set(png ${folder}/${name}-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND picturegen --svg ${svg} ${size} ${png}
            DEPENDS picturegen ${svg}
            VERBATIM)
        list(APPEND pngs ${png})
    endforeach()
    set(${files} ${${files}} ${pngs} PARENT_SCOPE)
endfunction()
