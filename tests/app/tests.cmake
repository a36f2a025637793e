# Pictures written by `tagsmith render` are decoded back with zxing-cpp (tests only).
if(NOT TARGET ZXing::ZXing)
  find_package(ZXing REQUIRED)
endif()
target_link_libraries(app_tests PRIVATE ZXing::ZXing)
target_compile_definitions(app_tests PRIVATE ZX_USE_UTF8)
