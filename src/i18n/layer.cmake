# Message formatting with CLDR plural rules comes from ICU; the 19 message catalogs are
# compiled into the library as Qt resources (":/i18n/<code>.json").
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
target_link_libraries(tagsmith_layer_i18n PRIVATE PkgConfig::ICU)

file(GLOB TAGSMITH_I18N_CATALOGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/i18n/*.json)
qt_add_resources(tagsmith_layer_i18n tagsmith_i18n_catalogs
  PREFIX "/i18n"
  BASE "${CMAKE_SOURCE_DIR}/resources/i18n"
  FILES ${TAGSMITH_I18N_CATALOGS})
