# Pictures written by `tagsmith render` are decoded back with zxing-cpp (tests only).
if(NOT TARGET ZXing::ZXing)
  find_package(ZXing REQUIRED)
endif()
target_link_libraries(app_tests PRIVATE ZXing::ZXing)
target_compile_definitions(app_tests PRIVATE ZX_USE_UTF8)
# The printing tests run a real CUPS server (tests/cups_test_server) and read the jobs back
# as the exported PDFs are read.
target_sources(app_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cups_test_server.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/export/pdf_probe.cpp)
