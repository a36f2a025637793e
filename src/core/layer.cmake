# Records, JSON, the result type, the device stores (SQLite) and the one bounded download
# (Qt Network; zlib unpacks packed answers so their unpacked size is counted as it grows).
find_package(ZLIB REQUIRED)
target_link_libraries(tagsmith_layer_core PUBLIC Qt6::Core Qt6::Network nlohmann_json::nlohmann_json PkgConfig::SQLITE3)
target_link_libraries(tagsmith_layer_core PRIVATE ZLIB::ZLIB)
# Only the file that reports the version sees it, so a new version rebuilds one file.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/core/version.cpp PROPERTIES
  COMPILE_DEFINITIONS "TAGSMITH_VERSION=\"${TAGSMITH_VERSION}\";TAGSMITH_APP_ID=\"${TAGSMITH_APP_ID}\"")
