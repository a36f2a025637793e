# The store writer of the core tests plays another running copy holding the store's lock.
add_dependencies(editor_tests store_writer)
target_compile_definitions(editor_tests PRIVATE TAGSMITH_STORE_WRITER="$<TARGET_FILE:store_writer>")
# The check monitor's signals are waited for with QSignalSpy.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(editor_tests PRIVATE Qt6::Test)
