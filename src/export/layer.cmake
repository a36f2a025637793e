# PDF export: the pages are drawn in parts by a paint engine of our own, and the document is
# written from them with each font embedded once, as HarfBuzz's subset of the glyphs used.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HARFBUZZ_SUBSET REQUIRED IMPORTED_TARGET harfbuzz-subset)
find_package(ZLIB REQUIRED)
target_link_libraries(tagsmith_layer_export PUBLIC PkgConfig::HARFBUZZ_SUBSET ZLIB::ZLIB)
target_link_libraries(tagsmith_layer_export PUBLIC Qt6::Gui Qt6::Concurrent)
