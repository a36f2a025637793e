# PDF export: Qt's PDF writer draws the pages; qpdf fixes the page boxes and the
# print-scaling preference afterwards (QPdfWriter rounds page boxes to whole points).
find_package(qpdf 11 REQUIRED)
target_link_libraries(tagsmith_layer_export PUBLIC qpdf::libqpdf)
target_link_libraries(tagsmith_layer_export PUBLIC Qt6::Gui Qt6::Concurrent)
