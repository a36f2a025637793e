# PDF export: Qt's PDF writer draws the pages in parts; qpdf reads the parts, one at a time,
# for the join that also sets exact page boxes (QPdfWriter rounds them to whole points) and
# the print-scaling preference.
find_package(qpdf 11 REQUIRED)
target_link_libraries(tagsmith_layer_export PUBLIC qpdf::libqpdf)
target_link_libraries(tagsmith_layer_export PUBLIC Qt6::Gui Qt6::Concurrent)
# qpdf 11.3's JSON.hh keeps a std::vector of a class not yet complete, which clang refuses as
# C++20 with GCC's standard library; the one file that includes qpdf is C++17 under clang.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/export/pdf_page_boxes.cpp PROPERTIES COMPILE_OPTIONS -std=c++17)
endif()
