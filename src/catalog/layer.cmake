# The catalogue of built-in designs and the pictures they use ship inside the program as Qt
# resources (":/catalog/templates.json", ":/images/brand/logo-mark.svg"), so the catalogue
# works offline and from any install location.
qt_add_resources(tagsmith_layer_catalog catalog_resources
  PREFIX "/"
  BASE ${CMAKE_SOURCE_DIR}/resources
  FILES
    ${CMAKE_SOURCE_DIR}/resources/catalog/templates.json
    ${CMAKE_SOURCE_DIR}/resources/images/brand/logo-mark.svg)
target_link_libraries(tagsmith_layer_catalog PUBLIC Qt6::Gui)
