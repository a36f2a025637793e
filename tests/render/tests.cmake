# Barcodes drawn by the painter are decoded back with zxing-cpp (tests only).
find_package(ZXing REQUIRED)
target_link_libraries(render_tests PRIVATE ZXing::ZXing)
target_compile_definitions(render_tests PRIVATE ZX_USE_UTF8)
