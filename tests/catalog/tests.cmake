# Every barcode of the catalogue is decoded back with zxing-cpp (tests only). The render
# tests may have found the package already in this directory.
if(NOT TARGET ZXing::ZXing)
  find_package(ZXing REQUIRED)
endif()
target_link_libraries(catalog_tests PRIVATE ZXing::ZXing)
target_compile_definitions(catalog_tests PRIVATE ZX_USE_UTF8)
