# Barcodes in exported PDFs are decoded back with zxing-cpp (tests only). Another test
# program may have found it already; ZXing's package file cannot be read twice.
if(NOT TARGET ZXing::ZXing)
  find_package(ZXing REQUIRED)
endif()
target_link_libraries(export_tests PRIVATE ZXing::ZXing Qt6::Concurrent)
