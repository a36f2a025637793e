# The print command's tests print to a real CUPS server (tests/cups_test_server).
target_sources(ui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cups_test_server.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/export/pdf_probe.cpp)
target_compile_definitions(ui_tests PRIVATE TAGSMITH_BINARY="$<TARGET_FILE:tagsmith>")
# The design-file tests run the program itself (a second start, the command-line export).
add_dependencies(ui_tests tagsmith)

# The store writer of the core tests plays another program holding the store's lock.
add_dependencies(ui_tests store_writer)
target_compile_definitions(ui_tests PRIVATE TAGSMITH_STORE_WRITER="$<TARGET_FILE:store_writer>")

# The file manager's tests answer over a D-Bus bus of their own (tests/ui/desktop_hooks).
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET Qt6::DBus AND NOT APPLE)
  target_link_libraries(ui_tests PRIVATE Qt6::DBus)
  target_compile_definitions(ui_tests PRIVATE TAGSMITH_HAVE_DBUS)
endif()
