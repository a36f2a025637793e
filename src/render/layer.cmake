# The label painter: zint encodes barcodes; the label fonts and meal icons are compiled in.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY NAMES zint REQUIRED)
target_include_directories(tagsmith_layer_render PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(tagsmith_layer_render PUBLIC ${ZINT_LIBRARY})

file(GLOB_RECURSE TAGSMITH_FONT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/fonts/*.ttf)
file(GLOB TAGSMITH_MEAL_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/imgs/meals/*.svg)
# The fonts are 14 MB: rcc writes them straight into an object file instead of a C++ array
# that takes the compiler minutes (qt_add_resources ignores BIG_RESOURCES for a target's
# resources in Qt 6.4). registerLabelFonts pulls the object in with Q_INIT_RESOURCE.
set(TAGSMITH_FONTS_QRC_TEXT "<RCC><qresource prefix=\"/\">\n")
foreach(font IN LISTS TAGSMITH_FONT_FILES)
  file(RELATIVE_PATH alias ${CMAKE_SOURCE_DIR}/resources ${font})
  string(APPEND TAGSMITH_FONTS_QRC_TEXT "<file alias=\"${alias}\">${font}</file>\n")
endforeach()
string(APPEND TAGSMITH_FONTS_QRC_TEXT "</qresource></RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/label_fonts.qrc CONTENT "${TAGSMITH_FONTS_QRC_TEXT}")
# Stored uncompressed, the fonts are registered from the program's own mapped pages instead of
# a decompressed copy of all 14 MB (a third of an export's memory).
qt_add_big_resources(TAGSMITH_FONT_OBJECTS ${CMAKE_BINARY_DIR}/label_fonts.qrc OPTIONS --no-compress)
target_sources(tagsmith_layer_render PRIVATE ${TAGSMITH_FONT_OBJECTS})
qt_add_resources(tagsmith_layer_render "meal_icons" PREFIX "/" BASE ${CMAKE_SOURCE_DIR}/resources
                 FILES ${TAGSMITH_MEAL_ICONS})
target_link_libraries(tagsmith_layer_render PUBLIC Qt6::Gui Qt6::Network Qt6::Svg)
