# The desktop host: window services, host commands (open, reveal), file saving, dialogs.
target_link_libraries(tagsmith_layer_host PUBLIC Qt6::Widgets Qt6::Gui)
# Revealing a file selects it in the file manager through its D-Bus interface where Qt has
# D-Bus (Linux); without it the file's folder is opened instead.
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET Qt6::DBus AND NOT APPLE)
  target_link_libraries(tagsmith_layer_host PRIVATE Qt6::DBus)
  target_compile_definitions(tagsmith_layer_host PRIVATE TAGSMITH_HAVE_DBUS)
endif()
