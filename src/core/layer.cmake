# Records, JSON, the result type and the device stores (SQLite).
target_link_libraries(tagsmith_layer_core PUBLIC Qt6::Core nlohmann_json::nlohmann_json PkgConfig::SQLITE3)
# Only the file that reports the version sees it, so a new version rebuilds one file.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/core/version.cpp PROPERTIES
  COMPILE_DEFINITIONS "TAGSMITH_VERSION=\"${TAGSMITH_VERSION}\";TAGSMITH_APP_ID=\"${TAGSMITH_APP_ID}\"")
