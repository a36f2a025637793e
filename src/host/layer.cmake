# The desktop host: window services, host commands (open, reveal), file saving, dialogs.
target_link_libraries(tagsmith_layer_host PUBLIC Qt6::Widgets Qt6::Gui)
