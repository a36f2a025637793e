# The desktop host: window services, host commands (open, reveal), file saving, dialogs, and
# the system's print service (printers, print dialog, print jobs; Qt Print Support, which needs
# Widgets: that is why printing is a host service and the printing rules live in the library).
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tagsmith_layer_host PUBLIC Qt6::Widgets Qt6::Gui Qt6::PrintSupport)
# The single running copy per user and store listens on a local socket (QLocalServer).
target_link_libraries(tagsmith_layer_host PRIVATE Qt6::Network)
# Revealing a file selects it in the file manager through its D-Bus interface where Qt has
# D-Bus (Linux); without it the file's folder is opened instead.
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET Qt6::DBus AND NOT APPLE)
  target_link_libraries(tagsmith_layer_host PRIVATE Qt6::DBus)
  target_compile_definitions(tagsmith_layer_host PRIVATE TAGSMITH_HAVE_DBUS)
endif()
# Qt's CUPS print engine hands a job over without saying whether the server took it: libcups
# tells (the answer of the hand-over, the job's number, cancelling it). macOS prints through
# its own engine, not through CUPS's client calls.
if(UNIX AND NOT APPLE)
  find_package(Cups REQUIRED)
  target_link_libraries(tagsmith_layer_host PRIVATE Cups::Cups)
  target_compile_definitions(tagsmith_layer_host PRIVATE TAGSMITH_HAVE_CUPS)
endif()
