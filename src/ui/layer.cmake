# The widgets: shell, canvas, sidebar, preview, data manager, dialogs. Icons are SVG files
# (lucide, ISC licence) compiled in as ":/icons/<name>.svg".
find_package(Qt6 REQUIRED COMPONENTS Widgets Concurrent Svg)
target_link_libraries(tagsmith_layer_ui PUBLIC Qt6::Widgets Qt6::Concurrent Qt6::Svg)
file(GLOB TAGSMITH_UI_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/*.svg)
if(TAGSMITH_UI_ICONS)
  qt_add_resources(tagsmith_layer_ui "ui_icons" PREFIX "/" BASE ${CMAKE_SOURCE_DIR}/resources
                   FILES ${TAGSMITH_UI_ICONS})
endif()
# The application icon, drawn from the same SVG as the installed icons (":/images/brand/app-icon.svg").
qt_add_resources(tagsmith_layer_ui "app_icon" PREFIX "/" BASE ${CMAKE_SOURCE_DIR}/resources
                 FILES ${CMAKE_SOURCE_DIR}/resources/images/brand/app-icon.svg)
