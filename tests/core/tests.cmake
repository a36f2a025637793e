# A child process that writes to a store until it is killed (key_value_store_test).
add_executable(store_writer ${CMAKE_CURRENT_LIST_DIR}/helpers/store_writer.cpp)
target_link_libraries(store_writer PRIVATE tagsmith_core)
add_dependencies(core_tests store_writer)
target_compile_definitions(core_tests PRIVATE TAGSMITH_STORE_WRITER="$<TARGET_FILE:store_writer>")
