# Import readers: libcsv tokenizes CSV, QuaZip opens .xlsx containers and expat streams their
# XML (several times faster than QXmlStreamReader on the 60 MB sheet of a 100,000-row
# workbook), FreeXL reads legacy .xls. libgsf reads the compound files FreeXL cannot (small
# workbooks whose stream sits in the mini stream) to hand FreeXL a copy it can.
find_package(QuaZip-Qt6 REQUIRED)
find_package(EXPAT REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
find_path(LIBCSV_INCLUDE_DIR csv.h REQUIRED)
find_library(LIBCSV_LIBRARY NAMES csv REQUIRED)

target_include_directories(tagsmith_layer_data PRIVATE ${LIBCSV_INCLUDE_DIR})
target_link_libraries(tagsmith_layer_data PRIVATE QuaZip::QuaZip EXPAT::EXPAT PkgConfig::FREEXL PkgConfig::GSF PkgConfig::ICU
                      ${LIBCSV_LIBRARY})
target_link_libraries(tagsmith_layer_data PUBLIC Qt6::Network)
