# The label painter: zint encodes barcodes; the label fonts and meal icons are compiled in.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY NAMES zint REQUIRED)
target_include_directories(tagsmith_layer_render PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(tagsmith_layer_render PUBLIC ${ZINT_LIBRARY})

file(GLOB_RECURSE TAGSMITH_FONT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/fonts/*.ttf)
file(GLOB TAGSMITH_MEAL_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/imgs/meals/*.svg)
# Fonts are several megabytes: BIG_RESOURCES writes them straight into an object file
# instead of compiling a huge C++ array.
qt_add_resources(tagsmith_layer_render "label_fonts" PREFIX "/" BASE ${CMAKE_SOURCE_DIR}/resources BIG_RESOURCES
                 FILES ${TAGSMITH_FONT_FILES})
qt_add_resources(tagsmith_layer_render "meal_icons" PREFIX "/" BASE ${CMAKE_SOURCE_DIR}/resources
                 FILES ${TAGSMITH_MEAL_ICONS})
target_link_libraries(tagsmith_layer_render PUBLIC Qt6::Gui Qt6::Network Qt6::Svg)
