# Barcodes drawn by the painter are decoded back with zxing-cpp (tests only).
if(NOT TARGET ZXing::ZXing)
  find_package(ZXing REQUIRED)
endif()
target_link_libraries(render_tests PRIVATE ZXing::ZXing)
target_compile_definitions(render_tests PRIVATE ZX_USE_UTF8)
target_link_libraries(render_tests PRIVATE Qt6::Concurrent)
